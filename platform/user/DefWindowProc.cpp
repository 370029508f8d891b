/*
 * Gives the standard answer to messages that a window procedure does not settle itself. The handle
 * is resolved to its window record first, and every case works on that record. The text messages
 * share m_text: WM_NCCREATE and WM_SETTEXT write it, and WM_GETTEXT and WM_GETTEXTLENGTH read it.
 * Messages without a case here are answered with 0.
 */
#include <algorithm>
#include <cstring>

#include "platform/user/Cursors.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/Drawing.h"
#include "platform/user/Handles.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

namespace {

void SetText(CWindowRecord& window, LPCSTR text) {
    window.m_text = text != nullptr ? text : "";
    // A child window only has its text stored; repainting is up to its own procedure.
    if (window.m_parent == nullptr) {
        window.m_frameDirty = true;  // the caption shows it
        Backend().Changed(window);
    }
}

LRESULT CopyText(const CWindowRecord& window, WPARAM size, LPARAM buffer) {
    auto* target = FromInteger<char*>(buffer);
    // A size of 0 has to leave here, or the subtraction below would wrap around.
    if (target == nullptr || size == 0) {
        return 0;
    }
    // `size` includes the NUL: with size 4, "Hello" is cut to "Hel" and 3 is returned.
    const std::size_t count = std::min(window.m_text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(target, window.m_text.data(), count);
    target[count] = '\0';
    return static_cast<LRESULT>(count);
}

// The parent decides first; then the class cursor over the client area.
LRESULT SetCursorFor(const CWindowRecord& window, LPARAM lParam) {
    // A parent that passes the message on to DefWindowProc asks its own parent in turn, so the
    // outermost window gets the first say. Any nonzero answer ends the search.
    if (window.m_parent != nullptr &&
        SendMessage(window.m_parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(window.m_handle),
                    lParam) != 0) {
        return TRUE;
    }
    // The low word is the hit-test code. Outside the client area, or without a class cursor, FALSE
    // leaves the cursor as it is.
    if (LOWORD(static_cast<UINT_PTR>(lParam)) == HTCLIENT && window.m_classCursor != nullptr) {
        SetCursor(window.m_classCursor);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

}  // namespace platform::user

using platform::user::FromInteger;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using platform::user::CWindowRecord;
    CWindowRecord* window = platform::user::FindWindow(hwnd);
    if (window == nullptr) {
        return 0;
    }
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = FromInteger<const CREATESTRUCT*>(lParam);
            platform::user::SetText(*window, create != nullptr ? create->lpszName : nullptr);
            // A zero answer to WM_NCCREATE would stop the window's creation.
            return TRUE;
        }
        case WM_SETTEXT:
            platform::user::SetText(*window, FromInteger<LPCSTR>(lParam));
            return TRUE;
        case WM_GETTEXT:
            return platform::user::CopyText(*window, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->m_text.size());
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            // Nothing is drawn, but the pair marks the area as valid; otherwise WM_PAINT would
            // keep coming back.
            if (BeginPaint(hwnd, &paint) != nullptr) {
                EndPaint(hwnd, &paint);
            }
            return 0;
        }
        case WM_ERASEBKGND: {
            if (window->m_classBackground == nullptr) {
                // FALSE tells the sender that the background still needs erasing.
                return FALSE;
            }
            RECT client{};
            GetClientRect(hwnd, &client);
            platform::user::FillBackground(FromInteger<HDC>(wParam), client,
                                           window->m_classBackground);
            return TRUE;
        }
        case WM_NCPAINT: {
            // The window DC covers the frame as well as the client area, and it has to be released
            // after drawing.
            if (HDC dc = GetWindowDC(hwnd)) {
                platform::user::DrawFrame(dc, *window, GetActiveWindow() == hwnd);
                ReleaseDC(hwnd, dc);
            }
            return 0;
        }
        case WM_NCHITTEST: {
            RECT rect{};
            GetWindowRect(hwnd, &rect);
            const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Both the rectangle and the point are in screen coordinates. The whole window counts
            // as client area, so no caption or border codes are given.
            return platform::user::Contains(rect, point) ? HTCLIENT : HTNOWHERE;
        }
        case WM_SETCURSOR:
            return platform::user::SetCursorFor(*window, lParam);
        case WM_CLOSE:
            // A window that wants to ask before closing must handle WM_CLOSE itself and not pass
            // it on. The record may be gone after this call, so it is not used again.
            DestroyWindow(hwnd);
            return 0;
        default:
            return 0;
    }
}
