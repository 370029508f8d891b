// The driver of the headless display, for tests and for programs that script a session.
// Every top-level window paints into an image of its own in memory; the screen is
// 1024 × 768. Input is scripted:
// keys go to the focus window, clicks to the window under a point; time moves only when
// AdvanceTimers moves it.
//
// A loop that waits for a message (GetMessage, a modal dialog) and finds the queue empty
// runs the next queued idle step; with none left it gives up: GetMessage returns -1
// (GetLastError ERROR_NO_MORE_ITEMS) and a modal dialog ends with -1, rather than
// waiting for ever. On the X11 display the steps, the clock and the images are the
// display's own: QueueIdleStep and AdvanceTimers do nothing there.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/Types.h"

namespace platform::headless {

// Switches this process to the headless display. Called before the first window is made;
// FALSE when another display is already in use.
bool Use();

// Posts WM_KEYDOWN and WM_KEYUP of the key to the focus window (else to the active
// window), as a keyboard would: TranslateMessage makes the WM_CHAR. With `shift`, the
// shift key is held round it. False when no window would receive them.
bool PressKey(UINT virtualKey, bool shift = false);
// Posts the mouse move (WM_SETCURSOR is sent when it is fetched), WM_LBUTTONDOWN and
// WM_LBUTTONUP to the deepest visible child of `window` under `point` (client
// coordinates of `window`) that takes clicks. False when the point is outside the client
// area or the window under it is disabled.
bool Click(HWND window, POINT point);
// Moves the clock by `milliseconds`, delivering each WM_TIMER as its time comes, in the
// order of the times, running the queue after each.
void AdvanceTimers(DWORD milliseconds);
// Dispatches what is queued (keys of a dialog through IsDialogMessage), paints what is
// invalid, until nothing is left. A WM_QUIT is left in the queue.
void RunUntilIdle();

// Runs `step` when a waiting loop next finds the queue empty (steps run in the order they
// were queued, one per idle).
void QueueIdleStep(std::function<void()> step);
std::size_t PendingIdleSteps();
void ClearIdleSteps();

struct TopLevelWindow {
    HWND hwnd;
    std::string caption;
    bool visible;
};
// The top-level windows in creation order.
std::vector<TopLevelWindow> TopLevelWindows();
// Paints what is invalid and writes the whole window, frame included, as PNG. False (with
// `error` saying why) when the window is not a top-level window or the file cannot be
// written.
bool SavePng(HWND topLevel, const std::string& path, std::string* error);
// The colour (COLORREF) of one pixel of a top-level window's image, in window
// coordinates (frame included); for tests that compare colours.
COLORREF PixelAt(HWND topLevel, POINT point);

std::size_t LiveWindowCount();
std::size_t LiveTimerCount();

}  // namespace platform::headless
