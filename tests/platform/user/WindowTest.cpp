/*
 * Tests the life and geometry of windows: handles, destruction order, window longs, subclassing,
 * refused creations, coordinates, frames and tree lookups. Most tests build a small tree with
 * CRecorder::Make, act on it, and compare either the recorded messages or the rectangles and
 * pixels that result. Destroying the top window at the end takes its children along. The log is
 * shared by all recorder windows, so a test clears it just before the step it measures.
 */
#include <vector>

#include "tests/platform/user/UserTest.h"

namespace {

class WindowTest : public CUserTest {};

TEST_F(WindowTest, HandlesOfDestroyedWindowsAndGarbageAreNoWindows) {
    HWND window = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 50, 50});
    HWND child = CRecorder::Make(window, WS_VISIBLE, RECT{0, 0, 10, 10});
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindow(child));
    DestroyWindow(window);
    static int somewhere = 0;
    // Two dead handles, null, two plain integers, and the address of a live object that is no
    // window: the lookup must reject them by value, without treating them as pointers to a window.
    const HWND garbage[] = {window,
                            child,
                            nullptr,
                            AsHandle<HWND>(static_cast<UINT_PTR>(1)),
                            AsHandle<HWND>(static_cast<UINT_PTR>(0x00010003)),
                            reinterpret_cast<HWND>(&somewhere)};
    for (HWND hwnd : garbage) {
        EXPECT_FALSE(IsWindow(hwnd)) << hwnd;
        EXPECT_EQ(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
        EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_STYLE), 0);
        // The error belongs to the GetWindowLongPtr call just above; a style of 0 alone would not
        // tell failure from a real value.
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    }
    // A new window never gets an old handle back.
    HWND next = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 50, 50});
    EXPECT_NE(next, window);
    EXPECT_NE(next, child);
    DestroyWindow(next);
}

TEST_F(WindowTest, DestroyingSendsDestroyParentFirstAndNcDestroyChildFirst) {
    HWND parent = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 50, 50});
    HWND child = CRecorder::Make(parent, WS_VISIBLE, RECT{0, 0, 10, 10});
    HWND grandChild = CRecorder::Make(child, WS_VISIBLE, RECT{0, 0, 5, 5});
    CRecorder::Clear();
    EXPECT_TRUE(DestroyWindow(parent));
    // WM_DESTROY travels down while the whole tree still exists, WM_NCDESTROY comes back up. A
    // parent's last message therefore arrives after its children have had theirs.
    const std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY},       {child, WM_DESTROY},   {grandChild, WM_DESTROY},
        {grandChild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(CRecorder::Only({WM_DESTROY, WM_NCDESTROY}), expected);
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowTest, WindowLongsReadBackWhatWasSet) {
    HWND window = CRecorder::Make(nullptr, WS_POPUP | WS_BORDER, RECT{0, 0, 50, 50});
    struct {
        int m_index;
        LONG_PTR m_value;
    } const rows[] = {
        {GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_CAPTION)},
        {GWL_EXSTYLE, static_cast<LONG_PTR>(WS_EX_STATICEDGE | WS_EX_TRANSPARENT)},
        {GWLP_ID, 1004},
        {GWLP_USERDATA, -5},
    };
    for (const auto& row : rows) {
        const LONG_PTR before = GetWindowLongPtr(window, row.m_index);
        // The setter returns the previous value, which is why `before` is read first.
        EXPECT_EQ(SetWindowLongPtr(window, row.m_index, row.m_value), before) << row.m_index;
        EXPECT_EQ(GetWindowLongPtr(window, row.m_index), row.m_value) << row.m_index;
    }
    // Indexes from 0 upwards address a window's extra bytes, and this class has none, so even 0 is
    // invalid here.
    EXPECT_EQ(GetWindowLongPtr(window, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(GetWindowLongPtr(window, -100), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    DestroyWindow(window);
}

// The procedure that SubclassProc replaced and forwards to. It has to be set before a message that
// SubclassProc passes on arrives.
WNDPROC originalProc = nullptr;
std::vector<UINT> subclassSaw;

// Sees every message first, answers WM_GETTEXTLENGTH itself, passes the rest on.
LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    subclassSaw.push_back(message);
    if (message == WM_GETTEXTLENGTH) {
        return 42;
    }
    return CallWindowProc(originalProc, hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingAControlSeesItsMessagesFirst) {
    HWND parent = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 100, 100});
    HWND label = CreateWindowEx(0, "static", "text", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    subclassSaw.clear();
    originalProc = AsHandle<WNDPROC>(
        SetWindowLongPtr(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    ASSERT_NE(originalProc, nullptr);
    EXPECT_EQ(GetWindowLongPtr(label, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(SubclassProc));
    // The real text has four characters, so 42 can only come from SubclassProc.
    EXPECT_EQ(GetWindowTextLength(label), 42);
    SetWindowText(label, "changed");
    char text[16] = "";
    GetWindowText(label, text, sizeof(text));
    EXPECT_STREQ(text, "changed");  // the original class kept it
    EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    const std::vector<UINT> expected{WM_GETTEXTLENGTH, WM_SETTEXT, WM_GETTEXT, WM_GETDLGCODE};
    // Compared before DestroyWindow, because the messages of destruction would pass through
    // SubclassProc as well and lengthen the list.
    EXPECT_EQ(subclassSaw, expected);
    DestroyWindow(parent);
}

TEST_F(WindowTest, UnknownClassAndChildWithoutParentAreRefused) {
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                             nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(
        CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
    WNDCLASS again{};
    again.lpfnWndProc = DefWindowProc;
    again.lpszClassName = "static";
    // Class names match without regard to case, and "static" is already taken by the built-in
    // control.
    EXPECT_EQ(RegisterClass(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

TEST_F(WindowTest, CoordinatesOfNestedChildren) {
    // A popup with a caption and dialog frame at (100, 50): its client area starts at
    // (103, 72). A bordered child at (10, 20) has its client area one pixel further in.
    HWND top = CRecorder::Make(nullptr, WS_POPUP | WS_CAPTION, RECT{100, 50, 300, 250});
    // Make takes no extended style, so it is added afterwards. The expected values below already
    // count the dialog frame, with no SetWindowPos call needed.
    SetWindowLongPtr(top, GWL_EXSTYLE, WS_EX_DLGMODALFRAME);
    HWND child = CRecorder::Make(top, WS_VISIBLE | WS_BORDER, RECT{10, 20, 60, 50});
    HWND inner = CRecorder::Make(child, WS_VISIBLE, RECT{5, 5, 15, 15});
    RECT rect{};
    GetWindowRect(child, &rect);
    // Left is 100 + 3 + 10 = 113 and top is 50 + 22 + 20 = 92; the size stays 50 × 30, border
    // included.
    EXPECT_EQ(rect, (RECT{113, 92, 163, 122}));
    GetClientRect(child, &rect);
    // The border takes one pixel on each side: 50 - 2 = 48 and 30 - 2 = 28.
    EXPECT_EQ(rect, (RECT{0, 0, 48, 28}));
    GetWindowRect(inner, &rect);
    // Parent's corner, its border, then the offset: 113 + 1 + 5 = 119 and 92 + 1 + 5 = 98.
    EXPECT_EQ(rect, (RECT{119, 98, 129, 108}));
    POINT point{119, 98};
    ScreenToClient(inner, &point);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    // `point` is now (0, 0), so this gives the origin of the child's client area, one pixel inside
    // its corner at (113, 92).
    ClientToScreen(child, &point);
    EXPECT_EQ(point.x, 114);
    EXPECT_EQ(point.y, 93);
    POINT points[2] = {{0, 0}, {1, 2}};
    // Between two client areas: inner's origin (119, 98) less top's client origin (103, 72) is
    // (16, 26), and the second point keeps its offset of (1, 2).
    MapWindowPoints(inner, top, points, 2);
    EXPECT_EQ(points[0].x, 16);
    EXPECT_EQ(points[0].y, 26);
    EXPECT_EQ(points[1].x, 17);
    EXPECT_EQ(points[1].y, 28);
    RECT frame{0, 0, 200, 100};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION, FALSE, WS_EX_DLGMODALFRAME);
    // The same frame worked outwards from the client area: 3 pixels on the left, right and bottom,
    // and 22 on top with the caption.
    EXPECT_EQ(frame, (RECT{-3, -22, 203, 103}));
    DestroyWindow(top);
}

// One combination of frame styles with the client size and corner pixels it must produce.
struct CFrameRow {
    const char* m_name;
    DWORD m_style;
    DWORD m_exStyle;
    RECT m_client;       // of a 40 × 30 child
    COLORREF m_topLeft;  // the child's top-left pixel
    COLORREF m_bottomRight;
};

TEST_F(WindowTest, FramesChangeWithSetWindowPos) {
    const CFrameRow rows[] = {
        {"no frame", 0, 0, {0, 0, 40, 30}, RGB(255, 255, 255), RGB(255, 255, 255)},
        {"border", WS_BORDER, 0, {0, 0, 38, 28}, RGB(0, 0, 0), RGB(0, 0, 0)},
        {"static edge",
         0,
         WS_EX_STATICEDGE,
         {0, 0, 38, 28},
         RGB(128, 128, 128),
         RGB(255, 255, 255)},
        {"client edge",
         0,
         WS_EX_CLIENTEDGE,
         {0, 0, 36, 26},
         RGB(128, 128, 128),
         RGB(255, 255, 255)},
        {"both", WS_BORDER, WS_EX_STATICEDGE, {0, 0, 36, 26}, RGB(0, 0, 0), RGB(0, 0, 0)},
    };
    HWND top = CRecorder::Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND child = CRecorder::Make(top, WS_VISIBLE, RECT{10, 10, 50, 40});
    // The same child goes through all rows, so each step must also remove the frame of the row
    // before.
    for (const CFrameRow& row : rows) {
        SCOPED_TRACE(row.m_name);
        // This replaces the whole style, so WS_CHILD and WS_VISIBLE have to be given again.
        SetWindowLongPtr(child, GWL_STYLE,
                         static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE | row.m_style));
        SetWindowLongPtr(child, GWL_EXSTYLE, static_cast<LONG_PTR>(row.m_exStyle));
        // The flags make the call ignore its zero position and size; it is there to apply the new
        // frame styles.
        SetWindowPos(child, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_DRAWFRAME);
        RECT client{};
        GetClientRect(child, &client);
        // Each frame counts on both sides: the client edge is 2 wide, so 40 - 4 = 36, and "both"
        // reaches the same with a border of 1 plus a static edge of 1.
        EXPECT_EQ(client, row.m_client);
        EXPECT_EQ(platform::headless::PixelAt(top, POINT{10, 10}), row.m_topLeft);
        // The child covers 10 to 50 by 10 to 40 with the far edges excluded, so (49, 39) is its
        // last pixel.
        EXPECT_EQ(platform::headless::PixelAt(top, POINT{49, 39}), row.m_bottomRight);
    }
    DestroyWindow(top);
}

TEST_F(WindowTest, SetWindowPosMovesAndSizes) {
    HWND top = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 100, 100});
    HWND child = CRecorder::Make(top, WS_VISIBLE, RECT{10, 10, 50, 40});
    SetWindowPos(child, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(InParent(child), (RECT{20, 30, 60, 60}));
    CRecorder::Clear();
    SetWindowPos(child, nullptr, 0, 0, 15, 25, SWP_NOMOVE | SWP_NOZORDER);
    // The position passed as 0, 0 is ignored: 20 + 15 = 35 and 30 + 25 = 55.
    EXPECT_EQ(InParent(child), (RECT{20, 30, 35, 55}));
    ASSERT_EQ(CRecorder::Only({WM_SIZE}).size(), 1U);
    DestroyWindow(top);
}

// `lParam` carries the address of the caller's vector, and returning TRUE keeps the enumeration
// going.
BOOL Collect(HWND hwnd, LPARAM lParam) {
    AsHandle<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

TEST_F(WindowTest, TreeWalksAndWindowsUnderAPoint) {
    HWND top = CRecorder::Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 200});
    HWND first = CRecorder::Make(top, WS_VISIBLE, RECT{0, 0, 50, 50});
    HWND inner = CRecorder::Make(first, WS_VISIBLE, RECT{10, 10, 20, 20});
    HWND second = CRecorder::Make(top, WS_VISIBLE, RECT{60, 0, 110, 50});
    HWND label = CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 120, 0, 50, 50, top,
                                nullptr, nullptr, nullptr);
    // Siblings are listed in the order they were created, the first one made being GW_CHILD.
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(second, GW_HWNDLAST), label);
    EXPECT_EQ(GetWindow(label, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetParent(inner), first);
    EXPECT_TRUE(IsChild(top, inner));
    EXPECT_FALSE(IsChild(inner, top));
    std::vector<HWND> all;
    EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&all));
    // The walk covers all descendants, with `inner` directly after its parent and before the next
    // sibling.
    EXPECT_EQ(all, (std::vector<HWND>{first, inner, second, label}));
    // Takes client coordinates and looks at direct children only: (15, 15) also lies in `inner`,
    // yet the answer is `first`. In the gap between children it is the parent itself, and outside
    // the parent it is null.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 15}), first);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{55, 15}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{500, 15}), nullptr);
    // Takes screen coordinates and goes down to the deepest window: 115 - 100 = 15 falls within
    // inner's 10 to 20.
    EXPECT_EQ(WindowFromPoint(POINT{115, 115}), inner);
    EXPECT_EQ(WindowFromPoint(POINT{165, 105}), second);
    // A static without SS_NOTIFY lets the pointer through to its parent.
    EXPECT_EQ(WindowFromPoint(POINT{225, 105}), top);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
    ShowWindow(second, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(second));
    // Once hidden, `second` is passed over by both lookups, and the same spot belongs to `top`.
    EXPECT_EQ(WindowFromPoint(POINT{165, 105}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{65, 15}), top);
    DestroyWindow(top);
}

}  // namespace
