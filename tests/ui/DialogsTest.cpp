/*
 * Runs the value and error dialogs on the headless window platform and checks their texts, layout,
 * pixels and clean-up. DoModal blocks until the dialog closes, so a test queues its idle steps
 * first: one inspects the shown dialog, the next presses Enter. What the inspection finds is
 * copied into locals of the test, because the window is gone once DoModal returns. Counts of live
 * windows, timers and GDI objects taken before and after show that nothing is left behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Modules.h"
#include "platform/mfc/ModuleState.h"
#include "platform/user/Headless.h"
#include "platform/user/Styles.h"
#include "platform/user/SysColors.h"
#include "platform/user/Window.h"
#include "tests/ui/Pixels.h"
#include "ui/ErrorDlg.h"
#include "ui/MValueDlg.h"

namespace {

using ui_test::Capture;
using ui_test::Image;
using ui_test::InkBox;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Searches from the back of the list, so with several visible windows the last listed is taken. It
// gives null when none is visible.
HWND ShownDialog() {
    const auto windows = platform::headless::TopLevelWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (window->visible) {
            return window->hwnd;
        }
    }
    return nullptr;
}

std::string TextOf(HWND window) {
    // The zeroed buffer yields an empty string if no text is written; longer texts are cut to 255
    // characters.
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

// Runs the dialog modally; `look` sees it once it is shown, then Enter closes it.
INT_PTR RunLooking(CDialog& dialog, const std::function<void(HWND)>& look) {
    // The steps have to be queued before DoModal and in this order, or Enter would close the
    // dialog before `look` has seen it.
    platform::headless::QueueIdleStep([look] { look(ShownDialog()); });
    platform::headless::QueueIdleStep([] { platform::headless::PressKey(VK_RETURN); });
    return dialog.DoModal();
}

// A control's rectangle in its dialog's client coordinates.
RECT PlaceOf(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    // GetWindowRect answers in screen coordinates, so both corners are converted to the parent's
    // client area.
    ScreenToClient(GetParent(control), &topLeft);
    ScreenToClient(GetParent(control), &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void ExpectPlacedInDialogUnits(HWND dialog, HWND control, RECT units) {
    // MapDialogRect overwrites its rectangle with pixels, which is why `units` is taken by value.
    MapDialogRect(dialog, &units);
    const RECT place = PlaceOf(control);
    EXPECT_EQ(place.left, units.left);
    EXPECT_EQ(place.top, units.top);
    EXPECT_EQ(place.right, units.right);
    EXPECT_EQ(place.bottom, units.bottom);
}

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running without the headless platform.
        ASSERT_TRUE(platform::headless::Use());
        // Steps left by an earlier test would otherwise run in this test's first dialog.
        platform::headless::ClearIdleSteps();
    }
};

TEST_F(DialogsTest, TheValueIsPaddedToThreeAndRedAboveTen) {
    struct Case {
        int value;
        const char* text;
        COLORREF colour;
    };
    // 10 and 11 lie on either side of the colour limit. 1234 is wider than the padding and must
    // stay whole, and a minus sign counts towards the three places.
    const Case cases[] = {
        {7, "  7", kBlack}, {10, " 10", kBlack},  {11, " 11", kRed},
        {123, "123", kRed}, {1234, "1234", kRed}, {-3, " -3", kBlack},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.value);
        CMValueDlg dialog(nullptr);
        dialog.SetValue(row.value);
        std::string caption;
        std::string shown;
        Image field;
        const INT_PTR result = RunLooking(dialog, [&](HWND window) {
            caption = TextOf(window);
            shown = TextOf(GetDlgItem(window, 1004));
            field = Capture(GetDlgItem(window, 1004));
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(caption, "Cyclomatic Complexity Metric Value");
        EXPECT_EQ(shown, row.text);
        // Looking for the opposite colour as well shows that the whole text has one colour, not
        // just part of it.
        const COLORREF other = row.colour == kRed ? kBlack : kRed;
        EXPECT_GT(field.Count(row.colour), 30u);
        EXPECT_EQ(field.Count(other), 0u);
        // Drawn in the 20-point face, centred at the top of the field, nothing cut.
        const ui_test::Box ink = InkBox(field, GetSysColor(COLOR_BTNFACE));
        EXPECT_GT(ink.Height(), 14);
        EXPECT_LT(ink.top, 10);
        EXPECT_GT(ink.left, 0);
        EXPECT_LT(ink.right, field.width);
    }
}

TEST_F(DialogsTest, FourDigitsAreShownInFull) {
    std::vector<int> widths;
    for (const int value : {123, 1234}) {
        CMValueDlg dialog(nullptr);
        dialog.SetValue(value);
        RunLooking(dialog, [&](HWND window) {
            widths.push_back(
                InkBox(Capture(GetDlgItem(window, 1004)), GetSysColor(COLOR_BTNFACE)).Width());
        });
    }
    // Both widths must have been recorded before they are indexed; a look that did not run would
    // leave the list short.
    ASSERT_EQ(widths.size(), 2u);
    // With digits of equal width, four take 4/3 of the room of three: 30 pixels for 123 would mean
    // about 40 for 1234. A cut digit would fall short of that.
    EXPECT_NEAR(widths[1], widths[0] * 4.0 / 3.0, 4.0);
}

TEST_F(DialogsTest, TheValueDialogIsLaidOutFromItsTemplate) {
    CMValueDlg dialog(nullptr);
    dialog.SetValue(1);
    RunLooking(dialog, [](HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        // Starting at 0, 0 makes the right and bottom edges the size itself. The pixel size
        // depends on the dialog's font, so the expected values are mapped at run time and not
        // written as pixels.
        RECT size{0, 0, 161, 83};
        MapDialogRect(window, &size);
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);
        ExpectPlacedInDialogUnits(window, GetDlgItem(window, IDOK), RECT{55, 58, 105, 72});
        ExpectPlacedInDialogUnits(window, GetDlgItem(window, 1004), RECT{52, 15, 109, 43});
        EXPECT_EQ(TextOf(GetDlgItem(window, IDOK)), "OK");
        // Without the system menu style the caption offers no close button.
        EXPECT_EQ(GetWindowLongPtr(window, GWL_STYLE) & WS_SYSMENU, 0);
    });
}

// The pixels of a 4-bit BMP file, as COLORREFs, top row first.
std::vector<COLORREF> ReadBitmap(const std::string& path, int& width, int& height) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
    // Numbers in a BMP file are little-endian, so they are put together byte by byte, whatever the
    // alignment of `at`.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                          bytes[at + 3] << 24);
    };
    const std::uint32_t offset = word(10);
    width = static_cast<int>(word(18));
    height = static_cast<int>(word(22));
    // The colour table follows the 14-byte file header and the info header, whose size stands at
    // 14: a size of 40 puts the table at 54.
    const std::size_t palette = 14 + word(14);
    // Rows of 4-bit pixels are padded to whole 32-bit words.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 4 + 31) / 32 * 4;
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y) {
        // The rows are stored bottom first, so the top row, y = 0, is read from the last one. At
        // 32 pixels a row takes (128 + 31) / 32 * 4 = 16 bytes.
        const std::size_t row = offset + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const unsigned char pair = bytes[row + static_cast<std::size_t>(x / 2)];
            // Two pixels share a byte, the left one in the high half.
            const std::size_t index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
            const std::size_t quad = palette + index * 4;
            // A table entry holds blue, green, red and a spare byte, hence the reversed order.
            pixels.push_back(RGB(bytes[quad + 2], bytes[quad + 1], bytes[quad]));
        }
    }
    return pixels;
}

TEST_F(DialogsTest, TheErrorDialogShowsBitmap129AndKeepsTheEmptyLine) {
    int width = 0;
    int height = 0;
    const std::vector<COLORREF> bitmap =
        ReadBitmap(QUILLMOSS_SOURCE "/res/bitmaps/toolbar-large.bmp", width, height);
    ASSERT_EQ(width, 32);
    ASSERT_EQ(height, 32);

    CErrorDlg dialog(nullptr);
    // An ASSERT inside this lambda leaves only the lambda, so the Enter step still runs and the
    // dialog still closes.
    const INT_PTR result = RunLooking(dialog, [&](HWND window) {
        EXPECT_EQ(TextOf(window), "Quillmoss : Error");
        ExpectPlacedInDialogUnits(window, GetDlgItem(window, IDOK), RECT{72, 57, 122, 71});
        HWND picture = nullptr;
        HWND message = nullptr;
        // The two controls are told apart by style and not by id: of the children other than OK,
        // the one with the bitmap type is the picture.
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            const auto style = static_cast<DWORD>(GetWindowLongPtr(child, GWL_STYLE));
            if (GetDlgCtrlID(child) != IDOK) {
                ((style & SS_TYPEMASK) == SS_BITMAP ? picture : message) = child;
            }
        }
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(message, nullptr);
        RECT units{13, 20, 34, 40};
        MapDialogRect(window, &units);
        EXPECT_EQ(PlaceOf(picture).left, units.left);
        EXPECT_EQ(PlaceOf(picture).top, units.top);
        const Image shown = Capture(picture);
        ASSERT_GE(shown.width, 32);
        ASSERT_GE(shown.height, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(shown.At(x, y),
                          bitmap[static_cast<std::size_t>(y) * 32 + static_cast<std::size_t>(x)])
                    << x << ", " << y;
            }
        }
        EXPECT_EQ(TextOf(message),
                  "No CPP source code file has been opened.\n\nPlease open a *.cpp or *.h file");
        // Between the sentences lies a whole empty line of the 8-point face.
        EXPECT_GE(ui_test::LargestInkGap(Capture(message), GetSysColor(COLOR_BTNFACE)), 11);
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(DialogsTest, NothingIsLeftAfterTheDialogs) {
    const std::size_t windows = platform::headless::LiveWindowCount();
    const std::size_t timers = platform::headless::LiveTimerCount();
    const int objects = platform::LiveGdiObjects();
    {
        // The inner scope destroys both dialog objects before the second count. Capture makes them
        // paint, so whatever painting creates is included.
        CMValueDlg value(nullptr);
        value.SetValue(12);
        RunLooking(value, [](HWND window) { Capture(window); });
        CErrorDlg error(nullptr);
        RunLooking(error, [](HWND window) { Capture(window); });
    }
    EXPECT_EQ(platform::headless::LiveWindowCount(), windows);
    EXPECT_EQ(platform::headless::LiveTimerCount(), timers);
    EXPECT_EQ(platform::LiveGdiObjects(), objects);
}

// A label that flashes while its dialog is closed: its timer goes with its window.
class CFlashingDlg : public CDialog {
public:
    CFlashingDlg() : CDialog(134, nullptr) {}

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1004, m_label); }
    BOOL OnInitDialog() override {
        // The base class runs the data exchange that binds `m_label` to its control; flashing can
        // start only after that, as a timer needs a window.
        CDialog::OnInitDialog();
        m_label.SetTextFlashing(TRUE);
        return TRUE;
    }

private:
    CLabel m_label;
};

TEST_F(DialogsTest, AFlashTimerGoesWithItsDialog) {
    const std::size_t timers = platform::headless::LiveTimerCount();
    const int objects = platform::LiveGdiObjects();
    {
        CFlashingDlg dialog;
        std::size_t running = 0;
        RunLooking(dialog, [&](HWND) {
            platform::headless::AdvanceTimers(1200);
            running = platform::headless::LiveTimerCount();
        });
        EXPECT_EQ(running, timers + 1);
        // Counted while `dialog` still exists, so it is the closing of the window that ended the
        // timer, not the destructor. The GDI objects are compared only after the scope, when the
        // label is gone too.
        EXPECT_EQ(platform::headless::LiveTimerCount(), timers);
    }
    EXPECT_EQ(platform::LiveGdiObjects(), objects);
}

TEST_F(DialogsTest, AModuleWithoutTheTemplateGivesMinusOneAndTheCallerGoesOn) {
    // The resources of a module that has none of the dialogs.
    AFX_MODULE_STATE bare;
    // The address of a function leads to the module it lives in, here the one that holds
    // GetStockObject.
    bare.m_hCurrentResourceHandle =
        platform::ModuleOf(reinterpret_cast<const void*>(&GetStockObject));
    bare.m_hCurrentInstanceHandle = bare.m_hCurrentResourceHandle;
    const std::size_t windows = platform::headless::LiveWindowCount();
    bool shown = false;
    {
        // The macro puts the previous module state back at the end of this scope, which the last
        // dialog of the test depends on.
        AFX_MANAGE_STATE(&bare);
        // Were a dialog to come up anyway, this would close it with OK.
        platform::headless::QueueIdleStep([&] {
            shown = true;
            platform::headless::PressKey(VK_RETURN);
        });
        CMValueDlg value(nullptr);
        value.SetValue(3);
        EXPECT_EQ(value.DoModal(), -1);
        CErrorDlg error(nullptr);
        EXPECT_EQ(error.DoModal(), -1);
        // The step was never used. Left in the queue, it would press Enter in the next dialog and
        // set `shown`.
        platform::headless::ClearIdleSteps();
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(platform::headless::LiveWindowCount(), windows);
    // With the program's own resources the same dialog comes up.
    CMValueDlg value(nullptr);
    EXPECT_EQ(RunLooking(value, [](HWND window) { EXPECT_NE(window, nullptr); }), IDOK);
}

}  // namespace
