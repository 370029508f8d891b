/*
 * Drives a session from code: keys and clicks are posted as input messages, RunUntilIdle
 * dispatches them, and AdvanceTimers moves the clock. A posted key or click has its effect only
 * once the queue is run. SavePng and PixelAt paint the invalid parts first and then read the
 * window's surface. The idle steps are held by the headless display itself, so without one there
 * is nothing to queue, count or clear.
 */
#include "platform/user/Headless.h"

#include <cstring>

#include "platform/gdi/SurfaceDC.h"
#include "platform/user/Dialogs.h"
#include "platform/user/HeadlessDisplay.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/PaintQueue.h"
#include "platform/user/TimerList.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

namespace {

// A window that does not validate what it paints would be painted for ever; a bound on
// the rounds ends that.
constexpr int kPaintRounds = 1000;

void PaintInvalid(HWND top) {
    for (int round = 0; round < kPaintRounds; ++round) {
        // Asked afresh each round, since a paint handler can validate, invalidate or destroy
        // windows.
        HWND dirty = NextWindowToPaint(top);
        if (dirty == nullptr) {
            return;
        }
        SendMessage(dirty, WM_PAINT, 0, 0);
    }
}

// The window when it has an image of its own, as top-level windows have.
CWindowRecord* TopLevelRecord(HWND hwnd) {
    CWindowRecord* window = FindWindow(hwnd);
    return window != nullptr && window->m_surface != nullptr ? window : nullptr;
}

bool IsDialog(HWND hwnd) {
    const CWindowRecord* window = FindWindow(hwnd);
    return window != nullptr && window->m_className == WC_DIALOG;
}

}  // namespace

}  // namespace platform::user

namespace platform::headless {

using platform::user::CWindowRecord;

bool PressKey(UINT virtualKey, bool shift) {
    if (GetFocus() == nullptr && GetActiveWindow() == nullptr) {
        return false;
    }
    // Shift goes down before the key and up after it, so the key's own messages fall between the
    // two.
    if (shift) {
        platform::user::PostKey(VK_SHIFT, true);
    }
    platform::user::PostKey(virtualKey, true);
    platform::user::PostKey(virtualKey, false);
    if (shift) {
        platform::user::PostKey(VK_SHIFT, false);
    }
    return true;
}

bool Click(HWND window, POINT point) {
    RECT client{};
    if (GetClientRect(window, &client) == FALSE || !platform::user::Contains(client, point)) {
        return false;
    }
    POINT screen = point;
    ClientToScreen(window, &screen);
    // The chain stops at the first post that fails, so a refused button press is not followed by a
    // release.
    return platform::user::PostMouse(window, screen, WM_MOUSEMOVE) &&
           platform::user::PostMouse(window, screen, WM_LBUTTONDOWN) &&
           platform::user::PostMouse(window, screen, WM_LBUTTONUP);
}

void AdvanceTimers(DWORD milliseconds) {
    platform::user::CHeadlessDisplay* display = platform::user::Headless();
    if (display == nullptr) {
        return;
    }
    // The end time is fixed before any handler runs. From 1000 with a step of 250, a timer due at
    // 1100 fires, one due at 1300 waits, and the clock ends at 1250.
    const std::uint64_t target = display->Now() + milliseconds;
    for (;;) {
        // Looked up again each time round, so a timer that a handler sets within the span is
        // delivered too.
        const auto next = platform::user::NextTimerTime();
        if (!next || *next > target) {
            break;
        }
        // A timer may already be overdue; taking the later time keeps the clock from running
        // backwards.
        display->SetClock(std::max(display->Now(), *next));
        MSG msg{};
        while (platform::user::TakeDueTimer(nullptr, display->Now(), true, &msg)) {
            DispatchMessage(&msg);
            RunUntilIdle();
        }
    }
    display->SetClock(target);
}

void RunUntilIdle() {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has taken the quit message out, so it is posted again with the same exit
            // code for the loop that is meant to end on it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        const CWindowRecord* top = platform::user::TopLevelOf(msg.hwnd);
        // The dialog sees the message first. If it handles it, the message must not be dispatched
        // as well, or one key would act twice.
        if (top != nullptr && platform::user::IsDialog(top->m_handle) &&
            IsDialogMessage(top->m_handle, &msg) != FALSE) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void QueueIdleStep(std::function<void()> step) {
    if (platform::user::CHeadlessDisplay* display = platform::user::Headless()) {
        display->IdleSteps().push_back(std::move(step));
    }
}

std::size_t PendingIdleSteps() {
    platform::user::CHeadlessDisplay* display = platform::user::Headless();
    return display != nullptr ? display->IdleSteps().size() : 0;
}

void ClearIdleSteps() {
    if (platform::user::CHeadlessDisplay* display = platform::user::Headless()) {
        display->IdleSteps().clear();
    }
}

std::vector<TopLevelWindow> TopLevelWindows() {
    std::vector<TopLevelWindow> windows;
    for (HWND hwnd : platform::user::TopLevelWindows()) {
        // A handle without a record is skipped. The caption is copied, so the list does not follow
        // later changes.
        if (const CWindowRecord* window = platform::user::FindWindow(hwnd)) {
            windows.push_back(TopLevelWindow{hwnd, window->m_text, IsWindowVisible(hwnd) != FALSE});
        }
    }
    return windows;
}

bool SavePng(HWND topLevel, const std::string& path, std::string* error) {
    CWindowRecord* window = platform::user::TopLevelRecord(topLevel);
    if (window == nullptr) {
        if (error != nullptr) {
            *error = "not a top-level window";
        }
        return false;
    }
    platform::user::PaintInvalid(topLevel);
    // Painting runs window procedures, which may destroy the window, so the earlier pointer cannot
    // be used any more.
    window = platform::user::TopLevelRecord(topLevel);
    if (window == nullptr) {
        if (error != nullptr) {
            *error = "the window was destroyed while it painted";
        }
        return false;
    }
    return SaveSurfaceAsPng(window->m_surface, path.c_str(), error) != FALSE;
}

COLORREF PixelAt(HWND topLevel, POINT point) {
    platform::user::PaintInvalid(topLevel);
    CWindowRecord* window = platform::user::TopLevelRecord(topLevel);
    if (window == nullptr) {
        return CLR_INVALID;
    }
    cairo_surface_t* surface = window->m_surface;
    // Cairo requires a flush before the pixels are read directly, so that pending drawing reaches
    // memory.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) {
        return CLR_INVALID;
    }
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t pixel = 0;
    // Rows are stride bytes apart, which can be more than width × 4, and each pixel takes four
    // bytes.
    std::memcpy(&pixel,
                data + static_cast<std::ptrdiff_t>(point.y) * stride +
                    static_cast<std::ptrdiff_t>(point.x) * 4,
                sizeof(pixel));
    // Cairo keeps red in the higher bits and COLORREF keeps it in the lowest byte: 0x112233 in the
    // image becomes 0x332211.
    return RGB(static_cast<BYTE>((pixel >> 16) & 0xFF), static_cast<BYTE>((pixel >> 8) & 0xFF),
               static_cast<BYTE>(pixel & 0xFF));
}

std::size_t LiveWindowCount() {
    return platform::user::WindowCount();
}

std::size_t LiveTimerCount() {
    return platform::user::TimerCount();
}

}  // namespace platform::headless
