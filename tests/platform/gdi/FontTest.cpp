#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform_test {
namespace {

using FontTest = CGdiTest;

TEXTMETRIC MetricsOf(const CTestFont& font) {
    CCanvas canvas(1, 1);
    const CTextSetup setup(canvas.Dc(), font);
    TEXTMETRIC metrics{};
    EXPECT_TRUE(GetTextMetrics(canvas.Dc(), &metrics));
    return metrics;
}

// Liberation Sans: 2048 units to the em, 1854 above the baseline and 434 below, capitals
// 1409 high. A negative height is the em size, a positive one the whole cell.
TEST_F(FontTest, HeightSignRules) {
    const struct {
        LONG height;
        LONG em;
        LONG cell;
        int capital;  // ink height of "H"
    } rows[] = {
        {-11, 11, 12, 8}, {-26, 26, 30, 18}, {-100, 100, 112, 69},
        {12, 11, 12, 8},  {30, 27, 30, 19},  {0, 14, 16, 10},  // 0: the system font's 16
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.height);
        const CTestFont font(row.height);
        ASSERT_NE(font.Handle(), nullptr);
        const TEXTMETRIC metrics = MetricsOf(font);
        EXPECT_EQ(metrics.tmHeight, row.cell);
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, row.em);
        EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);

        CCanvas canvas(200, 150);
        const CTextSetup setup(canvas.Dc(), font);
        TextOut(canvas.Dc(), 5, 5, "H", 1);
        const RECT ink = canvas.Ink();
        EXPECT_EQ(ink.bottom - ink.top, row.capital);
        EXPECT_EQ(ink.bottom, 5 + metrics.tmAscent);  // standing on the baseline
    }
}

TEST_F(FontTest, MetricsOfTheDialogFont) {
    const TEXTMETRIC metrics = MetricsOf(CTestFont(-11));
    EXPECT_EQ(metrics.tmAscent, 10);
    EXPECT_EQ(metrics.tmDescent, 2);
    EXPECT_EQ(metrics.tmAveCharWidth, 6);
    EXPECT_EQ(metrics.tmWeight, FW_NORMAL);
    EXPECT_EQ(metrics.tmPitchAndFamily & 0xF0, FF_SWISS);
    EXPECT_EQ(MetricsOf(CTestFont(-11, FW_BOLD)).tmWeight, FW_BOLD);
}

// The width of the one vertical stroke of "l", in the middle of its height.
int StrokeWidth(LONG weight) {
    const CTestFont font(-40, weight);
    CCanvas canvas(60, 60);
    const CTextSetup setup(canvas.Dc(), font);
    TextOut(canvas.Dc(), 10, 5, "l", 1);
    const RECT ink = canvas.Ink();
    int width = 0;
    for (int x = ink.left; x < ink.right; ++x) {
        width += canvas.At(x, (ink.top + ink.bottom) / 2) == kBlack ? 1 : 0;
    }
    return width;
}

TEST_F(FontTest, BoldStrokesAreWider) {
    const int normal = StrokeWidth(FW_NORMAL);
    const int bold = StrokeWidth(FW_BOLD);
    EXPECT_GE(normal, 3);
    EXPECT_GT(bold, normal);
    EXPECT_EQ(StrokeWidth(0), normal);  // 0 is the normal weight
}

std::vector<COLORREF> Painted(const char* face, BYTE italic = 0, BYTE underline = 0) {
    LOGFONT description{};
    description.lfHeight = -20;
    description.lfItalic = italic;
    description.lfUnderline = underline;
    std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&description);
    CCanvas canvas(120, 30);
    HGDIOBJ previous = SelectObject(canvas.Dc(), font);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    TextOut(canvas.Dc(), 2, 2, "Quillmoss 42", -1);
    SelectObject(canvas.Dc(), previous);
    DeleteObject(font);
    return canvas.Pixels();
}

// The dialog font, the system font's face, an empty face and any unknown face are all
// Liberation Sans; the other Liberation faces are their own.
TEST_F(FontTest, FacesMapToLiberation) {
    const std::vector<COLORREF> sans = Painted("Liberation Sans");
    for (const char* face :
         {"MS Sans Serif", "System", "", "No Such Face Anywhere", "MS Shell Dlg"}) {
        SCOPED_TRACE(face);
        EXPECT_EQ(Painted(face), sans);
    }
    EXPECT_NE(Painted("Liberation Serif"), sans);
    EXPECT_NE(Painted("Liberation Mono"), sans);
    EXPECT_NE(Painted("MS Sans Serif", 1), sans);     // italic
    EXPECT_NE(Painted("MS Sans Serif", 0, 1), sans);  // underlined
}

// Text pixels are the text colour or untouched: no antialiasing.
TEST_F(FontTest, TextHasNoInBetweenColours) {
    const CTestFont font(-26, FW_BOLD);
    CCanvas canvas(100, 40);
    const CTextSetup setup(canvas.Dc(), font);
    SetTextColor(canvas.Dc(), kRed);
    TextOut(canvas.Dc(), 2, 2, "1234", 4);
    int red = 0;
    for (const COLORREF pixel : canvas.Pixels()) {
        ASSERT_TRUE(pixel == kRed || pixel == kGround) << std::hex << pixel;
        red += pixel == kRed ? 1 : 0;
    }
    EXPECT_GT(red, 100);
}

// Each character keeps its own advance: no kerning pair or ligature changes a width, so
// a line's pieces add up to the line.
TEST_F(FontTest, AdvancesAddUp) {
    const CTestFont font(-26);
    CCanvas canvas(1, 1);
    const CTextSetup setup(canvas.Dc(), font);
    const auto width = [&canvas](const char* text) {
        SIZE size{};
        GetTextExtentPoint32(canvas.Dc(), text, -1, &size);
        return size.cx;
    };
    for (const char* pair : {"AV", "To", "fi", "Wa", "LT"}) {
        SCOPED_TRACE(pair);
        const char first[] = {pair[0], '\0'};
        EXPECT_EQ(width(pair), width(first) + width(pair + 1));
    }
    // Drawn where measured: in the dialog font a line comes out as its letters drawn one by
    // one at the widths measured, the hinted ones (Pango's own advances give 334 pixels).
    const CTestFont dialog(-11);
    const CTextSetup dialogSetup(canvas.Dc(), dialog);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(width(letters.c_str()), 322);
    CCanvas whole(340, 20);
    CCanvas oneByOne(340, 20);
    const CTextSetup wholeSetup(whole.Dc(), dialog);
    const CTextSetup oneByOneSetup(oneByOne.Dc(), dialog);
    TextOut(whole.Dc(), 2, 2, letters.c_str(), -1);
    int x = 2;
    for (const char letter : letters) {
        const char one[] = {letter, '\0'};
        TextOut(oneByOne.Dc(), x, 2, one, 1);
        x += width(one);
    }
    EXPECT_EQ(whole.Pixels(), oneByOne.Pixels());
}

// Painting the same thing twice gives the same pixels, byte for byte.
TEST_F(FontTest, SamePixelsEveryTime) {
    EXPECT_EQ(Painted("MS Sans Serif"), Painted("MS Sans Serif"));
}

}  // namespace
}  // namespace platform_test
