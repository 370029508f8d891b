/*
 * Tests the button and static controls with simulated input and by reading back single pixels.
 * Each test puts its controls in a popup parent of 200 by 100 whose messages CRecorder logs. Input
 * tests clear the log, act, run the message loop until it is idle and then inspect the log, so
 * leaving out a step mixes in old messages or misses pending ones. Drawing tests read pixels in
 * the parent's coordinates.
 */
#include <vector>

#include "tests/platform/user/UserTest.h"

namespace {

class ControlTest : public CUserTest {
protected:
    // The base class sets up first and tears down last, so the parent window lives entirely within
    // its set-up.
    void SetUp() override {
        CUserTest::SetUp();
        m_parent = CRecorder::Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
    }
    void TearDown() override {
        DestroyWindow(m_parent);
        CUserTest::TearDown();
    }
    // The rectangle is in the parent's coordinates with right and bottom exclusive: {10, 10, 60,
    // 30} makes a control of 50 by 20. For a child window the menu argument carries the id, which
    // comes back in the low word of WM_COMMAND's wParam.
    HWND Control(LPCSTR className, LPCSTR text, DWORD style, RECT rect, int id) {
        return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left,
                              rect.top, rect.right - rect.left, rect.bottom - rect.top, m_parent,
                              AsHandle<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    // The WM_COMMAND parameters the parent got.
    std::vector<std::pair<WPARAM, HWND>> Commands() const {
        std::vector<std::pair<WPARAM, HWND>> commands;
        for (const auto& entry : CRecorder::Entries()) {
            if (entry.m_hwnd == m_parent && entry.m_message == WM_COMMAND) {
                commands.emplace_back(entry.m_wParam, nullptr);
            }
        }
        return commands;
    }
    HWND m_parent = nullptr;
};

TEST_F(ControlTest, ButtonClickedByMouseSpaceAndMessage) {
    HWND button = Control("BUTTON", "Go", BS_PUSHBUTTON | WS_TABSTOP, RECT{10, 10, 60, 30}, 42);
    const WPARAM clicked = MAKEWPARAM(42, BN_CLICKED);
    struct {
        const char* m_name;
        void (*m_act)(HWND button);
    } const rows[] = {
        {"click",
         [](HWND b) {
             platform::headless::Click(b, POINT{5, 5});
         }},
        {"space",
         [](HWND b) {
             // A key press goes to the window with the focus, so the button must have it first.
             SetFocus(b);
             platform::headless::PressKey(VK_SPACE);
         }},
        {"BM_CLICK", [](HWND b) { SendMessage(b, BM_CLICK, 0, 0); }},
    };
    for (const auto& row : rows) {
        CRecorder::Clear();
        row.m_act(button);
        platform::headless::RunUntilIdle();
        // A press and its release together make one command, whichever way the button was worked.
        ASSERT_EQ(Commands().size(), 1U) << row.m_name;
        EXPECT_EQ(Commands()[0].first, clicked) << row.m_name;
        EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << row.m_name;
    }
}

TEST_F(ControlTest, StaticTakesClicksOnlyWithNotify) {
    HWND plain = Control("STATIC", "plain", SS_LEFT, RECT{10, 10, 60, 30}, 5);
    HWND notify = Control("STATIC", "notify", SS_LEFT | SS_NOTIFY, RECT{70, 10, 120, 30}, 6);
    CRecorder::Clear();
    // The point lies inside the plain control, which spans 10 to 60 across, and outside the
    // notifying one, which starts at 70.
    platform::headless::Click(m_parent, POINT{20, 15});
    platform::headless::RunUntilIdle();
    // The plain one lets the click through to the parent, at the parent's point.
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(CRecorder::Only({WM_LBUTTONDOWN}),
              (std::vector<std::pair<HWND, UINT>>{{m_parent, WM_LBUTTONDOWN}}));
    CRecorder::Clear();
    platform::headless::Click(notify, POINT{5, 5});
    platform::headless::RunUntilIdle();
    ASSERT_EQ(Commands().size(), 1U);
    EXPECT_EQ(Commands()[0].first, MAKEWPARAM(6, STN_CLICKED));
    // The notifying control keeps the press to itself, and the parent hears of it only through
    // STN_CLICKED.
    EXPECT_TRUE(CRecorder::Only({WM_LBUTTONDOWN}).empty());
    EXPECT_NE(plain, nullptr);
}

struct CEdgeRow {
    const char* m_name;
    DWORD m_style;
    bool m_pushed;
    COLORREF m_topLeft;
    COLORREF m_bottomRight;
    COLORREF m_insideBottomRight;  // one pixel further in
};

TEST_F(ControlTest, ButtonFramesInTheClassicLook) {
    // A raised button is white at the top left, with black outside grey at the bottom right. The
    // default button has a black frame round that, which moves the raised edge's black one pixel
    // in, so all three samples are black. A pushed one has a single grey line with the face colour
    // directly inside.
    const CEdgeRow rows[] = {
        {"push", BS_PUSHBUTTON, false, RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)},
        {"default", BS_DEFPUSHBUTTON, false, RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
        {"pushed", BS_PUSHBUTTON, true, RGB(128, 128, 128), RGB(128, 128, 128), RGB(192, 192, 192)},
    };
    for (const CEdgeRow& row : rows) {
        SCOPED_TRACE(row.m_name);
        HWND button = Control("BUTTON", "", row.m_style, RECT{10, 10, 60, 30}, 1);
        // Changes the look alone, without a click. The empty caption keeps the centre free of text
        // for the face check below.
        SendMessage(button, BM_SETSTATE, row.m_pushed ? TRUE : FALSE, 0);
        EXPECT_EQ(platform::headless::PixelAt(m_parent, POINT{10, 10}), row.m_topLeft);
        EXPECT_EQ(platform::headless::PixelAt(m_parent, POINT{59, 29}), row.m_bottomRight);
        EXPECT_EQ(platform::headless::PixelAt(m_parent, POINT{58, 28}), row.m_insideBottomRight);
        EXPECT_EQ(platform::headless::PixelAt(m_parent, POINT{35, 20}), RGB(192, 192, 192));
        DestroyWindow(button);
    }
}

// The leftmost and rightmost columns of a control where its text drew dark pixels.
std::pair<LONG, LONG> InkColumns(HWND top, const RECT& place) {
    // The bounds start crossed, so a control without ink gives left greater than right, {190, 9}
    // for the place used below. The caller tests for that before it trusts the columns.
    LONG left = place.right;
    LONG right = place.left - 1;
    for (LONG y = place.top; y < place.bottom; ++y) {
        for (LONG x = place.left; x < place.right; ++x) {
            // The limit of 96 counts black text but not the greys 128 and 192 that controls are
            // drawn in.
            if (GetRValue(platform::headless::PixelAt(top, POINT{x, y})) < 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST_F(ControlTest, StaticTextAlignment) {
    struct {
        DWORD m_style;
        // The place covers columns 10 to 189, so a left limit of 200 or a right limit of 0
        // switches that check off. The limits 12 and 186 leave a few pixels between the text and
        // its edge.
        LONG m_leftAtMost;
        LONG m_rightAtLeast;
        bool m_centred;
    } const rows[] = {
        {SS_LEFT, 12, 0, false},
        {SS_RIGHT, 200, 186, false},
        {SS_CENTER, 200, 0, true},
    };
    const RECT place{10, 10, 190, 30};
    for (const auto& row : rows) {
        HWND label = Control("STATIC", "Mm", row.m_style, place, 1);
        const auto [left, right] = InkColumns(m_parent, place);
        ASSERT_LE(left, right) << "no text drawn, style " << row.m_style;
        EXPECT_LE(left, row.m_leftAtMost) << row.m_style;
        EXPECT_GE(right, row.m_rightAtLeast) << row.m_style;
        if (row.m_centred) {
            // The exact middle of columns 10 to 189 is 99.5; the tolerance allows for rounding and
            // uneven space beside the letters.
            EXPECT_NEAR((left + right) / 2.0, 100, 2);
        }
        DestroyWindow(label);
    }
}

TEST_F(ControlTest, BitmapStaticTakesTheImagesSize) {
    HWND picture = Control("STATIC", "", SS_BITMAP, RECT{10, 10, 20, 20}, 1);
    HDC screen = GetDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(screen, 24, 16);
    ReleaseDC(nullptr, screen);
    // The reply is the image held before, and there was none.
    EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image)), 0);
    EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0),
              reinterpret_cast<LRESULT>(image));
    // The top left corner stays and the size becomes the image's: 10 + 24 = 34 and 10 + 16 = 26.
    EXPECT_EQ(InParent(picture), (RECT{10, 10, 34, 26}));
    // A new bitmap black all over, and the button face round it.
    EXPECT_EQ(platform::headless::PixelAt(m_parent, POINT{33, 25}), RGB(0, 0, 0));
    EXPECT_EQ(platform::headless::PixelAt(m_parent, POINT{34, 25}), RGB(255, 255, 255));
    DestroyWindow(picture);
    DeleteObject(image);  // the control never owned it
}

LRESULT HandCursorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETCURSOR) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        // TRUE ends the handling here; passing the message on would let the default handling
        // choose a cursor again.
        return TRUE;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(ControlTest, CursorChosenByWmSetCursor) {
    HWND label = Control("STATIC", "link", SS_NOTIFY, RECT{10, 10, 60, 30}, 1);
    platform::headless::Click(label, POINT{2, 2});
    platform::headless::RunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    SetWindowLongPtr(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HandCursorProc));
    platform::headless::Click(label, POINT{2, 2});
    platform::headless::RunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
    // If both names gave the same handle, the checks above would pass without any change of
    // cursor.
    EXPECT_NE(LoadCursor(nullptr, IDC_HAND), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
    // The current cursor outlives the windows of this test, so it is put back for whatever runs
    // next.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace
