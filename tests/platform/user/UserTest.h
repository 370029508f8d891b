// The fixture of the window layer's tests: the headless display, nothing scripted, and a
// check that every test leaves no window, timer or GDI object behind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Modules.h"
#include "platform/user/Headless.h"
#include "platform/user/User.h"

class CUserTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::headless::Use());
        m_windows = platform::headless::LiveWindowCount();
        m_timers = platform::headless::LiveTimerCount();
        m_gdiObjects = platform::LiveGdiObjects();
    }

    void TearDown() override {
        platform::headless::ClearIdleSteps();
        for (const auto& window : platform::headless::TopLevelWindows()) {
            DestroyWindow(window.hwnd);
        }
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        }
        platform::ResetSysColors();
        EXPECT_EQ(platform::headless::LiveWindowCount(), m_windows);
        EXPECT_EQ(platform::headless::LiveTimerCount(), m_timers);
        EXPECT_EQ(platform::LiveGdiObjects(), m_gdiObjects);
    }

    // The test program, whose resources hold the dialog templates of user.rc.
    static HINSTANCE Program() { return GetModuleHandle(nullptr); }

    // The rectangle of a window in its parent's client coordinates.
    static RECT InParent(HWND hwnd) {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

private:
    std::size_t m_windows = 0;
    std::size_t m_timers = 0;
    int m_gdiObjects = 0;
};

// The platform passes handles and pointers in integers: a control id in the menu
// argument, a brush as a colour index + 1, a font in a message's answer, a list in lParam.
template <typename Handle, typename Integer>
Handle AsHandle(Integer value) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the platform's calls hold handles so
    return reinterpret_cast<Handle>(value);
}

// Rectangles compare and print as their four numbers.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
         << "}";
}

// Records the messages that reach the windows of the "Recorder" class, in order.
class CRecorder {
public:
    struct CEntry {
        HWND m_hwnd;
        UINT m_message;
        WPARAM m_wParam;
        bool operator==(const CEntry& other) const {
            return m_hwnd == other.m_hwnd && m_message == other.m_message &&
                   m_wParam == other.m_wParam;
        }
    };

    static constexpr const char* kClass = "Recorder";

    // Registers the class once; every window of it records what it gets, then leaves the
    // message to DefWindowProc.
    static void Register();
    // The messages recorded, of the kinds in `messages` only.
    static std::vector<std::pair<HWND, UINT>> Only(std::initializer_list<UINT> messages);
    static std::vector<CEntry>& Entries();
    static void Clear() { Entries().clear(); }
    // A window of the class (a child when `parent` is given).
    static HWND Make(HWND parent, DWORD style, RECT rect, int id = 0);
};
