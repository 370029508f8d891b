/*
 * Turns key and pointer events into posted messages and finds the window under a screen point. A
 * mouse event goes to the capturing window or else through DeepestWindowAt, which asks windows by
 * WM_NCHITTEST; it is dropped if the target or a parent is disabled, and is otherwise queued in
 * client coordinates. WindowFromPoint shares that search, starting from the top-level windows.
 */
#include "platform/user/Input.h"

#include <vector>

#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Styles.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

HWND DeepestWindowAt(HWND root, POINT screen) {
    const CWindowRecord* window = FindWindow(root);
    if (window == nullptr) {
        return nullptr;
    }
    // The copy keeps the loop valid when a window procedure answering WM_NCHITTEST creates or
    // destroys children.
    const std::vector<HWND> children = window->m_children;
    for (HWND child : children) {
        RECT rect{};
        if (IsWindowVisible(child) == FALSE || GetWindowRect(child, &rect) == FALSE ||
            !Contains(rect, screen)) {
            continue;
        }
        const LRESULT hit =
            SendMessage(child, WM_NCHITTEST, 0,
                        MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        // A transparent child passes the point to the next sibling under it; when none takes it,
        // root is the answer, and root itself is not asked here.
        if (hit != HTTRANSPARENT) {
            return DeepestWindowAt(child, screen);
        }
    }
    return root;
}

bool PostKey(UINT virtualKey, bool down) {
    HWND target = GetFocus() != nullptr ? GetFocus() : GetActiveWindow();
    if (target == nullptr) {
        return false;
    }
    // The repeat count 1, and for a release the bits of a key that was down and goes up.
    const LPARAM flags = down ? 1 : static_cast<LPARAM>(0xC0000001U);
    Post(target, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, flags);
    return true;
}

bool PostMouse(HWND root, POINT screen, UINT message) {
    HWND target = GetCapture() != nullptr ? GetCapture() : DeepestWindowAt(root, screen);
    if (target == nullptr) {
        return false;
    }
    // A disabled window, or one inside a disabled window (a modal dialog's owner), takes
    // no clicks.
    for (const CWindowRecord* window = FindWindow(target); window != nullptr;
         window = FindWindow(window->m_parent)) {
        if ((window->m_style & WS_DISABLED) != 0) {
            return false;
        }
    }
    // A captured mouse may lie outside the target: with the client origin at (100, 50), screen
    // (90, 60) becomes (-10, 10). The WORD casts keep the low 16 bits, and GET_X_LPARAM restores
    // the sign.
    POINT client = screen;
    ScreenToClient(target, &client);
    const WPARAM keys = message == WM_LBUTTONDOWN ? MK_LBUTTON : 0;
    Post(target, message, keys,
         MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
    return true;
}

}  // namespace platform::user

HWND WindowFromPoint(POINT screenPoint) {
    const auto& tops = platform::user::TopLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        RECT rect{};
        if (IsWindowVisible(*it) != FALSE && GetWindowRect(*it, &rect) != FALSE &&
            platform::user::Contains(rect, screenPoint)) {
            return platform::user::DeepestWindowAt(*it, screenPoint);
        }
    }
    return nullptr;
}
