#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform_test {
namespace {

using DrawTextTest = CGdiTest;

constexpr RECT kBox{10, 5, 110, 75};  // 100 wide, 70 high, on a 130 × 90 canvas

int WidthOf(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// A line of the expected picture: its text (drawn with TextOut) and where it starts.
struct CExpectedLine {
    std::string text;
    int x;                  // -1: where the format's horizontal alignment puts it in kBox
    bool sameLine = false;  // goes on the line of the one before, at x
};

std::vector<COLORREF> ExpectedPicture(const CTestFont& font, UINT format, int firstTop,
                                      const std::vector<CExpectedLine>& lines) {
    CCanvas canvas(130, 90);
    const CTextSetup setup(canvas.Dc(), font);
    TEXTMETRIC metrics{};
    GetTextMetrics(canvas.Dc(), &metrics);
    int top = firstTop - metrics.tmHeight;
    for (const CExpectedLine& line : lines) {
        top += line.sameLine ? 0 : metrics.tmHeight;
        const int width = WidthOf(canvas.Dc(), line.text);
        int x = line.x;
        if (x < 0) {
            x = (format & DT_CENTER) != 0  ? kBox.left + (100 - width) / 2
                : (format & DT_RIGHT) != 0 ? kBox.right - width
                                           : kBox.left;
        }
        TextOut(canvas.Dc(), x, top, line.text.c_str(), static_cast<int>(line.text.size()));
    }
    // DrawText clips to its rectangle.
    HBRUSH ground = CreateSolidBrush(kGround);
    const RECT outside[] = {{0, 0, 130, kBox.top},
                            {0, kBox.bottom, 130, 90},
                            {0, 0, kBox.left, 90},
                            {kBox.right, 0, 130, 90}};
    for (const RECT& part : outside) {
        FillRect(canvas.Dc(), &part, ground);
    }
    DeleteObject(ground);
    return canvas.Pixels();
}

// Each text in kBox against the lines it must come out as, drawn one by one with TextOut:
// the breaks, each line's own alignment, leading spaces counted, trailing ones at a break
// not, tabs expanded, a single line centred vertically. The dialog font: 12 pixels a line,
// tab stops every 48 pixels (8 average widths of 6).
TEST_F(DrawTextTest, LinesAndTheirPlaces) {
    const CTestFont font(-11);
    const struct {
        const char* name;
        const char* text;
        UINT format;
        int top;  // of the first line
        std::vector<CExpectedLine> lines;
    } rows[] = {
        {"left", "Left", DT_LEFT, 5, {{"Left", -1}}},
        {"centre", "Centre", DT_CENTER, 5, {{"Centre", -1}}},
        {"right", "Right", DT_RIGHT, 5, {{"Right", -1}}},
        {"leading spaces count for the centring", "  7", DT_CENTER, 5, {{"  7", -1}}},
        {"breaks at \\n, \\r\\n and \\r, each line centred",
         "one\ntwo longer\r\nthree\rfour",
         DT_CENTER,
         5,
         {{"one", -1}, {"two longer", -1}, {"three", -1}, {"four", -1}}},
        {"an empty line is kept",
         "first\n\nthird",
         DT_LEFT,
         5,
         {{"first", -1}, {"", -1}, {"third", -1}}},
        {"word break between words, the spaces at the break in neither line",
         "Please open a *.cpp   or *.h file",
         DT_CENTER | DT_WORDBREAK,
         5,
         {{"Please open a *.cpp", -1}, {"or *.h file", -1}}},
        {"word break keeps a too long word whole",
         "Incomprehensibilities x",
         DT_RIGHT | DT_WORDBREAK,
         5,
         {{"Incomprehensibilities", -1}, {"x", -1}}},
        {"leading spaces stay with the word they lead",
         "  Incomprehensibilities",
         DT_LEFT | DT_WORDBREAK,
         5,
         {{"  Incomprehensibilities", -1}}},
        {"a tab that is not expanded takes no room", "a\tb", DT_LEFT, 5, {{"ab", -1}}},
        {"without DT_WORDBREAK a line runs on",
         "Please open a *.cpp or *.h file",
         DT_LEFT,
         5,
         {{"Please open a *.cpp or *.h file", -1}}},
        {"tabs expanded to stops of 48 pixels",
         "a\tb\tc",
         DT_LEFT | DT_EXPANDTABS,
         5,
         {{"a", 10}, {"b", 10 + 48, true}, {"c", 10 + 96, true}}},
        {"a tab moves past a stop it has reached",
         "nnnnnnnn\tx",
         DT_LEFT | DT_EXPANDTABS,
         5,
         {{"nnnnnnnn", 10}, {"x", 10 + 96, true}}},  // eight n are 48 pixels
        {"a single line centred vertically",
         "7",
         DT_CENTER | DT_VCENTER | DT_SINGLELINE,
         5 + (70 - 12) / 2,
         {{"7", -1}}},
        {"a single line at the bottom",
         "7",
         DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
         75 - 12,
         {{"7", -1}}},
        {"a single line drops its breaks", "1\r\n2", DT_LEFT | DT_SINGLELINE, 5, {{"12", -1}}},
        {"vertical centring needs a single line",
         "1\r\n2",
         DT_CENTER | DT_VCENTER,
         5,
         {{"1", -1}, {"2", -1}}},
        {"a prefix mark is taken out", "&&Save", DT_LEFT, 5, {{"&Save", -1}}},
        {"DT_NOPREFIX keeps it", "&&Save", DT_LEFT | DT_NOPREFIX, 5, {{"&&Save", -1}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CCanvas canvas(130, 90);
        const CTextSetup setup(canvas.Dc(), font);
        RECT box = kBox;
        DrawText(canvas.Dc(), row.text, -1, &box, row.format);
        EXPECT_EQ(canvas.Pixels(), ExpectedPicture(font, row.format, row.top, row.lines));
    }
}

// The text height it returns, and DT_CALCRECT's rectangle, without drawing.
TEST_F(DrawTextTest, HeightsAndCalculatedRectangles) {
    const CTestFont font(-11);
    CCanvas canvas(200, 100);
    const CTextSetup setup(canvas.Dc(), font);
    HDC dc = canvas.Dc();
    const struct {
        const char* text;
        UINT format;
        int height;
        int width;  // of the calculated rectangle
    } rows[] = {
        {"Please open a *.cpp or *.h file", DT_WORDBREAK, 24, WidthOf(dc, "Please open a *.cpp")},
        {"Please open a *.cpp or *.h file", 0, 12, WidthOf(dc, "Please open a *.cpp or *.h file")},
        // "No CPP source code", "file has been", "opened.", "", "Please open a *.cpp",
        // "or *.h file".
        {"No CPP source code file has been opened.\n\nPlease open a *.cpp or *.h file",
         DT_WORDBREAK, 72, WidthOf(dc, "No CPP source code")},
        {"Incomprehensibilities", DT_WORDBREAK, 12, WidthOf(dc, "Incomprehensibilities")},
        {"7\n", 0, 12, WidthOf(dc, "7")},
        {"", 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        RECT box{10, 5, 110, 75};
        EXPECT_EQ(DrawText(dc, row.text, -1, &box, row.format | DT_CALCRECT), row.height);
        EXPECT_EQ(box.left, 10);
        EXPECT_EQ(box.top, 5);
        EXPECT_EQ(box.right, 10 + row.width);
        EXPECT_EQ(box.bottom, 5 + row.height);
        RECT drawn{10, 5, 110, 75};
        EXPECT_EQ(DrawText(dc, row.text, -1, &drawn, row.format), row.height);
    }
    // The error dialog's message in its field of 138 × 26 dialog units (207 × 39 pixels with
    // the dialog font's base units of 6 × 12): three lines, the empty one kept, all inside.
    RECT field{0, 0, 207, 39};
    EXPECT_EQ(
        DrawText(dc, "No CPP source code file has been opened.\n\nPlease open a *.cpp or *.h file",
                 -1, &field, DT_WORDBREAK | DT_CALCRECT),
        36);
    EXPECT_LE(field.right, 207);
    RECT box = kBox;
    // With vertical centring: from the rectangle's top to the bottom of the text.
    EXPECT_EQ(DrawText(dc, "7", -1, &box, DT_VCENTER | DT_SINGLELINE), (70 - 12) / 2 + 12);
    EXPECT_EQ(DrawText(dc, "7", 0, &box, DT_LEFT), 0);
}

TEST_F(DrawTextTest, OpaqueBackgroundAndClipping) {
    const CTestFont font(-11);
    CCanvas canvas(130, 90);
    const CTextSetup setup(canvas.Dc(), font);
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), kWhite);
    RECT box{10, 5, 30, 75};
    DrawText(canvas.Dc(), "x wide line", -1, &box, DT_LEFT);
    EXPECT_EQ(canvas.At(10, 5), kWhite);  // the line's cell is filled
    EXPECT_EQ(canvas.At(29, 16), kWhite);
    EXPECT_EQ(canvas.At(10, 17), kGround);  // below the one line
    EXPECT_EQ(canvas.Ink().right, 30);      // cut at the rectangle
    RECT unclipped{10, 40, 30, 75};
    DrawText(canvas.Dc(), "x wide line", -1, &unclipped, DT_LEFT | DT_NOCLIP);
    EXPECT_EQ(canvas.Ink().right, 10 + WidthOf(canvas.Dc(), "x wide line"));
}

// The character after a single "&" is underlined, one pixel below the baseline.
TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacter) {
    const CTestFont font(-11);
    CCanvas canvas(130, 90);
    const CTextSetup setup(canvas.Dc(), font);
    RECT box = kBox;
    DrawText(canvas.Dc(), "a&bc", -1, &box, DT_LEFT);
    const int from = 10 + WidthOf(canvas.Dc(), "a");
    const int to = 10 + WidthOf(canvas.Dc(), "ab");
    const int underline = 5 + 10 + 1;  // top + ascent + 1
    for (int x = 0; x < 130; ++x) {
        EXPECT_EQ(canvas.At(x, underline) == kBlack, x >= from && x < to) << x;
    }
}

}  // namespace
}  // namespace platform_test
