/*
 * Implements windows on top of a table of records, looked up by handle. Creation fills a record,
 * links it to a parent or the top-level list, and then lets the window procedure accept or refuse
 * it; destruction runs messages over the whole tree before records go. Focus, activation and
 * capture are handles in one shared state. A message can run code that destroys windows, so a
 * record pointer must be looked up again after each send. Only top-level windows have a surface
 * and are reported to the display backend.
 */
#include "platform/user/Window.h"
#include "platform/user/Handles.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/SurfaceDC.h"
#include "platform/kernel/Errors.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/PaintQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/Styles.h"
#include "platform/user/TimerList.h"
#include "platform/user/WindowClasses.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

namespace {

// The desktop stands for the screen: its rectangles are the screen's.
HWND Desktop() {
    // A fixed handle without a record of its own, so functions that accept the desktop must test
    // for it before they look up a record.
    return platform::user::FromInteger<HWND>(static_cast<UINT_PTR>(0x00010000));
}

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;

// One state for the whole process. It holds handles, not record pointers, and SendNcDestroy clears
// those of a window that goes.
struct CInputState {
    HWND m_focus = nullptr;
    HWND m_active = nullptr;
    HWND m_capture = nullptr;
};

CInputState& Input() {
    static CInputState state;
    return state;
}

// For handles passed in by callers: a failed lookup also sets the last error. Internal walks,
// where a missing window is normal, use FindWindow.
CWindowRecord* Found(HWND hwnd) {
    CWindowRecord* window = FindWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return window;
}

// Where the window's client area starts on the screen.
POINT ClientOnScreen(const CWindowRecord& window) {
    // A window's rectangle is relative to its parent's client area, or to the screen at top level.
    // For a frameless child at 10, 10 in a window at 100, 50 whose client area starts at 4, 23,
    // the sum is 114, 83.
    POINT origin{window.m_rect.left, window.m_rect.top};
    for (const CWindowRecord* parent = FindWindow(window.m_parent); parent != nullptr;
         parent = FindWindow(parent->m_parent)) {
        const RECT client = ClientInWindow(*parent);
        origin.x += parent->m_rect.left + client.left;
        origin.y += parent->m_rect.top + client.top;
    }
    const RECT client = ClientInWindow(window);
    return POINT{origin.x + client.left, origin.y + client.top};
}

// The whole tree is marked before any message goes out, so a handler that calls DestroyWindow on a
// window already being destroyed gets TRUE and starts no second round.
void MarkDestroying(CWindowRecord& window) {
    window.m_destroying = true;
    for (HWND child : window.m_children) {
        if (CWindowRecord* record = FindWindow(child)) {
            MarkDestroying(*record);
        }
    }
}

// WM_DESTROY goes to a window before its children.
void SendDestroy(HWND hwnd) {
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (const CWindowRecord* window = FindWindow(hwnd)) {
        // Copied because a handler may change the parent's list while this loop runs.
        const std::vector<HWND> children = window->m_children;
        for (HWND child : children) {
            SendDestroy(child);
        }
    }
}

// WM_NCDESTROY goes to the children first; then the record goes, and all that hangs on it.
void SendNcDestroy(HWND hwnd) {
    if (const CWindowRecord* window = FindWindow(hwnd)) {
        const std::vector<HWND> children = window->m_children;
        for (HWND child : children) {
            SendNcDestroy(child);
        }
    }
    // The record still exists during this message, so the handler can read its extra slots, as the
    // static control does to free its bitmap.
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // Timers and queued messages are dropped after the last message, which also catches those the
    // handler has just added.
    KillTimersOf(hwnd);
    DropMessagesOf(hwnd);
    auto& input = Input();
    if (input.m_focus == hwnd) {
        input.m_focus = nullptr;
    }
    if (input.m_capture == hwnd) {
        input.m_capture = nullptr;
    }
    if (CWindowRecord* window = FindWindow(hwnd)) {
        // The backend needs the record, so it is told before RemoveWindow.
        if (window->m_parent == nullptr) {
            Backend().Destroyed(*window);
        }
        if (input.m_active == hwnd) {
            // Activation passes to the owner if that still exists. The field is set directly,
            // without marking the owner's frame for drawing.
            input.m_active = IsWindow(window->m_owner) ? window->m_owner : nullptr;
        }
    }
    RemoveWindow(hwnd);
}

// Replaces the surface of a top-level window with one of the current size, at least 1 by 1 even
// for an empty window. The old picture is not copied over.
void ResizeSurface(CWindowRecord& window) {
    cairo_surface_t* surface =
        CreateImageSurface(std::max(Width(window.m_rect), 1), std::max(Height(window.m_rect), 1));
    if (surface == nullptr) {
        return;  // keeps the old image: the window paints clipped to it
    }
    if (window.m_surface != nullptr) {
        cairo_surface_destroy(window.m_surface);
    }
    window.m_surface = surface;
}

}  // namespace

}  // namespace platform::user

using platform::user::Backend;
using platform::user::CWindowRecord;
using platform::user::FindWindow;
using platform::user::Found;
using platform::user::Input;

// Builds a window in a fixed order: check class and parent, fill the record, link it, send
// WM_NCCREATE and WM_CREATE, and show it last. All checks come before AddWindow, so a refused call
// leaves nothing to undo.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param) {
    const WNDCLASS* windowClass = platform::user::FindClass(className);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    CWindowRecord* parentRecord = FindWindow(parent);
    if (child && parentRecord == nullptr) {
        // A child without a parent handle and a child with a stale one give different errors.
        SetLastError(parent == nullptr ? ERROR_TLW_WITH_WSCHILD : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!child && parent != nullptr && parentRecord == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // With the default position y is ignored, and likewise height with the default width.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = platform::user::kDefaultWidth;
        height = platform::user::kDefaultHeight;
    }
    // parentRecord was found before this call and is used after it, so AddWindow must leave
    // existing records where they are.
    CWindowRecord* window = platform::user::AddWindow();
    HWND hwnd = window->m_handle;
    window->m_className = windowClass->lpszClassName;
    window->m_proc = windowClass->lpfnWndProc;
    window->m_instance = instance;
    window->m_classCursor = windowClass->hCursor;
    window->m_classBackground = windowClass->hbrBackground;
    // The window starts hidden even when WS_VISIBLE was asked for. ShowWindow does nothing if the
    // bit is already set, so it would otherwise skip its messages and painting.
    window->m_style = style & ~WS_VISIBLE;
    window->m_exStyle = exStyle;
    // The class's byte count is rounded up to whole slots: with 8-byte slots, 20 bytes give (20 +
    // 7) / 8 = 3. All start at zero.
    window->m_extra.assign(
        (static_cast<std::size_t>(windowClass->cbWndExtra) + sizeof(LONG_PTR) - 1) /
            sizeof(LONG_PTR),
        0);
    window->m_rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    if (child) {
        window->m_parent = parent;
        // For a child the menu argument carries the control id instead of a menu.
        window->m_id = reinterpret_cast<LONG_PTR>(menu);
        parentRecord->m_children.push_back(hwnd);
    } else {
        // The owner becomes the top-level window that holds the given parent, so a control passed
        // as parent does not become an owner itself.
        const CWindowRecord* ownerTop = platform::user::TopLevelOf(parent);
        window->m_owner = ownerTop != nullptr ? ownerTop->m_handle : nullptr;
        platform::user::AddTopLevel(hwnd);
        platform::user::ResizeSurface(*window);
        Backend().Created(*window);
    }
    // The order is that of CREATESTRUCT, with height before width and y before x. The style still
    // contains WS_VISIBLE here, unlike the one in the record.
    CREATESTRUCT create{param,
                        instance,
                        menu,
                        parent,
                        height,
                        width,
                        y,
                        x,
                        static_cast<LONG>(style),
                        windowName,
                        windowClass->lpszClassName,
                        exStyle};
    // If WM_NCCREATE answers 0, WM_CREATE is not sent. Either refusal destroys the window, and the
    // error is set afterwards because the destruction can overwrite it.
    if (SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0 ||
        SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A handler may have destroyed the window and still reported success, so its existence is
    // checked again here and before the return.
    if ((style & WS_VISIBLE) != 0 && IsWindow(hwnd)) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Takes down the windows it owns, then itself: hide, WM_DESTROY from the top down, WM_NCDESTROY
// from the bottom up. A handler may finish the job in between, which counts as success.
BOOL DestroyWindow(HWND hwnd) {
    CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    // Reached when a handler calls this again during the destruction; the outer call completes it.
    if (window->m_destroying) {
        return TRUE;
    }
    const auto& all = platform::user::TopLevelWindows();
    const std::vector<HWND> tops(all.begin(), all.end());  // windows may go meanwhile
    for (HWND top : tops) {
        const CWindowRecord* owned = FindWindow(top);
        // Each owned window goes through the full call, so windows owned by that one go first in
        // turn.
        if (owned != nullptr && owned->m_owner == hwnd) {
            DestroyWindow(top);
        }
    }
    window = FindWindow(hwnd);
    if (window == nullptr) {
        return TRUE;
    }
    // Hiding it invalidates the area it covered and hands activation to the owner while the record
    // is still intact.
    if ((window->m_style & WS_VISIBLE) != 0) {
        ShowWindow(hwnd, SW_HIDE);
    }
    if ((window = FindWindow(hwnd)) != nullptr) {
        platform::user::MarkDestroying(*window);
        platform::user::SendDestroy(hwnd);
        platform::user::SendNcDestroy(hwnd);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return hwnd == platform::user::Desktop() || FindWindow(hwnd) != nullptr ? TRUE : FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
}

// Negative indexes name fields of the record, others are byte offsets into the extra slots. 0 can
// be a stored value or an error, which only the last error tells apart.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    const CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return 0;
    }
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window->m_proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(window->m_instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(window->m_parent != nullptr ? window->m_parent
                                                                          : window->m_owner);
        case GWLP_ID:
            return window->m_id;
        case GWL_STYLE:
            return static_cast<LONG_PTR>(window->m_style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(window->m_exStyle);
        case GWLP_USERDATA:
            return window->m_userData;
        default:
            break;
    }
    const auto slot = static_cast<std::size_t>(index) / sizeof(LONG_PTR);
    // An offset must fall on a slot boundary: with 8-byte slots 8 is slot 1, while 4 is refused.
    // The slot computed from a negative index is huge, but the sign is tested first.
    if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0 ||
        slot >= window->m_extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return window->m_extra[slot];
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return 0;
    }
    const LONG_PTR previous = GetWindowLongPtr(hwnd, index);
    // Cleared after the old value is read, so that a caller who gets 0 back can tell an old value
    // of zero from a failure.
    SetLastError(ERROR_SUCCESS);
    switch (index) {
        case GWLP_WNDPROC:
            window->m_proc = platform::user::FromInteger<WNDPROC>(value);
            return previous;
        case GWLP_HINSTANCE:
            window->m_instance = platform::user::FromInteger<HINSTANCE>(value);
            return previous;
        case GWLP_HWNDPARENT:
            // Only a top-level window's owner can change here. For a child the value is ignored
            // and the parent stays.
            if (window->m_parent == nullptr) {
                window->m_owner = platform::user::FromInteger<HWND>(value);
            }
            return previous;
        case GWLP_ID:
            window->m_id = value;
            return previous;
        case GWL_STYLE:
            // Only the stored bits change: no message is sent and nothing is invalidated. A change
            // that affects the frame needs SetWindowPos with SWP_FRAMECHANGED afterwards.
            window->m_style = static_cast<DWORD>(value);
            return previous;
        case GWL_EXSTYLE:
            window->m_exStyle = static_cast<DWORD>(value);
            return previous;
        case GWLP_USERDATA:
            window->m_userData = value;
            return previous;
        default:
            break;
    }
    const auto slot = static_cast<std::size_t>(index) / sizeof(LONG_PTR);
    if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0 ||
        slot >= window->m_extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    window->m_extra[slot] = value;
    return previous;
}

HWND GetParent(HWND hwnd) {
    const CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    // A top-level window has no parent and answers with its owner, which may be null.
    return window->m_parent != nullptr ? window->m_parent : window->m_owner;
}

// Climbs from the window through its parents. Owners are not followed, and a window is not its own
// child.
BOOL IsChild(HWND parent, HWND hwnd) {
    for (const CWindowRecord* window = FindWindow(hwnd); window != nullptr;
         window = FindWindow(window->m_parent)) {
        if (window->m_parent == parent && parent != nullptr) {
            return TRUE;
        }
    }
    return FALSE;
}

HWND GetWindow(HWND hwnd, UINT command) {
    const CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    if (command == GW_CHILD) {
        return window->m_children.empty() ? nullptr : window->m_children.front();
    }
    if (command == GW_OWNER) {
        return window->m_owner;
    }
    const CWindowRecord* parent = FindWindow(window->m_parent);
    // A window without a parent has the other top-level windows as its siblings.
    const std::vector<HWND>& siblings =
        parent != nullptr ? parent->m_children : platform::user::TopLevelWindows();
    const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return at + 1 < siblings.end() ? *(at + 1) : nullptr;
        case GW_HWNDPREV:
            return at != siblings.begin() ? *(at - 1) : nullptr;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

namespace {

// Visits each window before its children and stops everything once the callback returns FALSE.
// Handles whose window has gone meanwhile are skipped.
BOOL EnumTree(const std::vector<HWND>& windows, WNDENUMPROC proc, LPARAM lParam, bool deep) {
    for (HWND hwnd : windows) {
        const CWindowRecord* window = FindWindow(hwnd);
        if (window == nullptr) {
            continue;
        }
        if (proc(hwnd, lParam) == FALSE) {
            return FALSE;
        }
        // Looked up again because the callback may have destroyed the window it was given.
        window = FindWindow(hwnd);
        if (deep && window != nullptr) {
            const std::vector<HWND> children = window->m_children;
            if (EnumTree(children, proc, lParam, true) == FALSE) {
                return FALSE;
            }
        }
    }
    return TRUE;
}

}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    const CWindowRecord* window = Found(parent);
    if (window == nullptr || proc == nullptr) {
        return FALSE;
    }
    const std::vector<HWND> children = window->m_children;
    // The result is dropped on purpose of the return value: a callback that stops early still
    // gives TRUE here, while EnumWindows passes its FALSE on.
    EnumTree(children, proc, lParam, true);
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (proc == nullptr) {
        return FALSE;
    }
    const auto& all = platform::user::TopLevelWindows();
    const std::vector<HWND> tops(all.begin(), all.end());  // windows may go meanwhile
    return EnumTree(tops, proc, lParam, false);
}

HWND GetDesktopWindow() {
    return platform::user::Desktop();
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes through the window procedure, which lets a control react; the static control repaints
    // itself this way.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!IsWindow(hwnd) || buffer == nullptr || size <= 0) {
        return 0;
    }
    // The size counts the terminator, so a caller needs the text length plus one, as the static
    // control allocates.
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Returns whether the window was visible before, not whether the call worked. When the state
// already matches, no message is sent.
BOOL ShowWindow(HWND hwnd, int command) {
    CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    const bool was = (window->m_style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (show == was) {
        return was ? TRUE : FALSE;
    }
    // What it covers in its parent is painted again either way.
    platform::user::InvalidateWhole(*window);
    window->m_style = show ? window->m_style | WS_VISIBLE : window->m_style & ~WS_VISIBLE;
    SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, so the old pointer can't be used
    // any more.
    window = FindWindow(hwnd);
    if (window != nullptr && window->m_parent == nullptr) {
        Backend().Changed(*window);
        // SW_SHOWNA shows without activating; SetWindowPos relies on this for SWP_SHOWWINDOW.
        if (show && command != SW_SHOWNA) {
            SetActiveWindow(hwnd);
        } else if (!show && Input().m_active == hwnd) {
            Input().m_active = IsWindow(window->m_owner) ? window->m_owner : nullptr;
        }
    }
    return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    const CWindowRecord* window = FindWindow(hwnd);
    return window != nullptr && platform::user::IsShown(*window) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    const bool wasDisabled = (window->m_style & WS_DISABLED) != 0;
    if (enable != 0) {
        window->m_style &= ~WS_DISABLED;
    } else {
        window->m_style |= WS_DISABLED;
    }
    // Compares the old state with the wanted one: disabled before and enable 0 makes true == true,
    // so nothing changed and nobody is told.
    if (wasDisabled == (enable == 0)) {
        return wasDisabled ? TRUE : FALSE;
    }
    // A disabled window must not keep the keyboard, and neither may a window inside it. The focus
    // goes before WM_ENABLE is sent.
    if (enable == 0 && (Input().m_focus == hwnd || IsChild(hwnd, Input().m_focus))) {
        SetFocus(nullptr);
    }
    SendMessage(hwnd, WM_ENABLE, enable != 0 ? TRUE : FALSE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const CWindowRecord* window = FindWindow(hwnd);
    return window != nullptr && (window->m_style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
    auto& input = Input();
    HWND previous = input.m_focus;
    if (hwnd != nullptr && FindWindow(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (hwnd == previous) {
        return previous;
    }
    // The top-level window around the new focus becomes active first, so focus and activation stay
    // in the same window tree.
    if (hwnd != nullptr) {
        if (const CWindowRecord* top = platform::user::TopLevelOf(hwnd)) {
            if (top->m_handle != input.m_active) {
                SetActiveWindow(top->m_handle);
            }
        }
    }
    // Stored before the messages, so that GetFocus already gives the new window inside the
    // WM_KILLFOCUS handler.
    input.m_focus = hwnd;
    if (previous != nullptr && IsWindow(previous)) {
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    // That handler may have moved the focus elsewhere. In that case the window is no longer the
    // focus and gets no WM_SETFOCUS.
    if (hwnd != nullptr && input.m_focus == hwnd) {
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() {
    return Input().m_focus;
}

HWND GetActiveWindow() {
    return Input().m_active;
}

HWND SetActiveWindow(HWND hwnd) {
    auto& input = Input();
    HWND previous = input.m_active;
    // A child stands for its top-level window. When none is found, as for a handle that is gone,
    // the active window stays as it is.
    const CWindowRecord* top = platform::user::TopLevelOf(hwnd);
    if (top == nullptr || top->m_handle == previous) {
        return previous;
    }
    input.m_active = top->m_handle;
    // The captions of both windows change colour.
    for (HWND changed : {previous, input.m_active}) {
        if (CWindowRecord* window = FindWindow(changed)) {
            // The frame is only marked for drawing. No message is sent from here, and the focus is
            // left alone.
            window->m_frameDirty = true;
        }
    }
    return previous;
}

HWND SetCapture(HWND hwnd) {
    HWND previous = Input().m_capture;
    // A handle that is not a window releases the capture instead of failing.
    Input().m_capture = IsWindow(hwnd) ? hwnd : nullptr;
    return previous;
}

BOOL ReleaseCapture() {
    Input().m_capture = nullptr;
    return TRUE;
}

HWND GetCapture() {
    return Input().m_capture;
}

// Moves, resizes, shows or hides in one call. The position among the siblings is not changed,
// since the insertAfter argument is unused.
BOOL SetWindowPos(HWND hwnd, HWND /*insertAfter*/, int x, int y, int width, int height,
                  UINT flags) {
    CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    const RECT old = window->m_rect;
    RECT next = old;
    if ((flags & SWP_NOMOVE) == 0) {
        next = platform::user::Offset(next, x - old.left, y - old.top);
    }
    if ((flags & SWP_NOSIZE) == 0) {
        // Based on the position after the move, with negative sizes raised to zero.
        next.right = next.left + std::max(width, 0);
        next.bottom = next.top + std::max(height, 0);
    }
    const bool moved = next.left != old.left || next.top != old.top;
    const bool sized = platform::user::Width(next) != platform::user::Width(old) ||
                       platform::user::Height(next) != platform::user::Height(old);
    const bool redraw = (flags & SWP_NOREDRAW) == 0;
    // SWP_FRAMECHANGED counts as a change even when the rectangle stays the same, so the window is
    // still repainted and the backend told.
    const bool changed = moved || sized || (flags & SWP_FRAMECHANGED) != 0;
    if (changed && redraw && (window->m_style & WS_VISIBLE) != 0) {
        platform::user::InvalidateWhole(*window);  // where it was
    }
    // Stands between the two invalidations, because each of them works from the rectangle stored
    // at that moment.
    window->m_rect = next;
    // A child draws into its top-level window's surface, so only a top-level window needs a new
    // one. The repaint asked for below then fills it.
    if (window->m_parent == nullptr && sized) {
        platform::user::ResizeSurface(*window);
    }
    if ((flags & SWP_FRAMECHANGED) != 0) {
        window->m_frameDirty = true;
    }
    if (changed && redraw && (window->m_style & WS_VISIBLE) != 0) {
        platform::user::InvalidateWhole(*window);  // where it is
    }
    if (window->m_parent == nullptr && changed) {
        Backend().Changed(*window);
    }
    if (sized) {
        const RECT client = platform::user::ClientInWindow(*window);
        // Sent after the record is complete, since the handler may destroy the window. From here
        // on only the handle is used. The message carries the client size, not the window size.
        SendMessage(hwnd, WM_SIZE, 0,
                    MAKELPARAM(static_cast<WORD>(platform::user::Width(client)),
                               static_cast<WORD>(platform::user::Height(client))));
    }
    if ((flags & SWP_SHOWWINDOW) != 0) {
        ShowWindow(hwnd, SW_SHOWNA);
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        ShowWindow(hwnd, SW_HIDE);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // A FALSE repaint becomes SWP_NOREDRAW: the window still moves and gets WM_SIZE, but nothing
    // is invalidated.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint != 0 ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (rect == nullptr) {
        return FALSE;
    }
    if (hwnd == platform::user::Desktop()) {
        const SIZE screen = Backend().ScreenSize();
        *rect = RECT{0, 0, screen.cx, screen.cy};
        return TRUE;
    }
    const CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    // Starts from the client origin on the screen and steps back over the frame. If the client
    // area starts at 114, 83 and lies 4, 23 inside the window, the window starts at 110, 60.
    const POINT client = platform::user::ClientOnScreen(*window);
    const RECT inWindow = platform::user::ClientInWindow(*window);
    *rect = platform::user::Offset(
        RECT{0, 0, platform::user::Width(window->m_rect), platform::user::Height(window->m_rect)},
        client.x - inWindow.left, client.y - inWindow.top);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (rect == nullptr) {
        return FALSE;
    }
    if (hwnd == platform::user::Desktop()) {
        return GetWindowRect(hwnd, rect);
    }
    const CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    // Only the size is of use: client coordinates start at 0, 0 by definition.
    const RECT client = platform::user::ClientInWindow(*window);
    *rect = RECT{0, 0, platform::user::Width(client), platform::user::Height(client)};
    return TRUE;
}

namespace {

// The screen point where the client area of `hwnd` starts; the desktop's and null's at 0, 0.
bool ClientOrigin(HWND hwnd, POINT* origin) {
    if (hwnd == nullptr || hwnd == platform::user::Desktop()) {
        *origin = POINT{0, 0};
        return true;
    }
    const CWindowRecord* window = Found(hwnd);
    if (window == nullptr) {
        return false;
    }
    *origin = platform::user::ClientOnScreen(*window);
    return true;
}

}  // namespace

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    POINT origin{};
    // ClientOrigin would accept null as the screen, so null is refused here. The desktop passes
    // and leaves the point unchanged.
    if (point == nullptr || hwnd == nullptr || !ClientOrigin(hwnd, &origin)) {
        return FALSE;
    }
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    POINT origin{};
    if (point == nullptr || hwnd == nullptr || !ClientOrigin(hwnd, &origin)) {
        return FALSE;
    }
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT fromOrigin{};
    POINT toOrigin{};
    // Both origins are found before any point is touched, so a failed call leaves the array as it
    // was.
    if (!ClientOrigin(from, &fromOrigin) || !ClientOrigin(to, &toOrigin)) {
        return 0;
    }
    // Going through the screen takes one shift for all points: from an origin of 114, 83 to one of
    // 104, 73 it is 10, 10, so 5, 5 becomes 15, 15.
    const LONG dx = fromOrigin.x - toOrigin.x;
    const LONG dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Two windows with the same origin also give 0, so a cleared error is what tells that result
    // from a failure.
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    const CWindowRecord* window = Found(parent);
    if (window == nullptr) {
        return nullptr;
    }
    RECT client{};
    GetClientRect(parent, &client);
    if (!platform::user::Contains(client, point)) {
        return nullptr;
    }
    // Looks at direct children only. Hidden ones are passed over, disabled ones count, and where
    // two overlap the first in the list wins. Their rectangles are already in the parent's client
    // coordinates.
    for (HWND hwnd : window->m_children) {
        const CWindowRecord* child = FindWindow(hwnd);
        if (child != nullptr && (child->m_style & WS_VISIBLE) != 0 &&
            platform::user::Contains(child->m_rect, point)) {
            return hwnd;
        }
    }
    return parent;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL /*menu*/, DWORD exStyle) {
    if (rect == nullptr) {
        return FALSE;
    }
    // Grows a client rectangle outwards by the frame of the given styles. Left and top can become
    // negative, so callers take the size from the differences.
    const RECT insets = platform::user::FrameInsets(style, exStyle);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
    const CWindowRecord* window = Found(hwnd);
    if (window == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    // One byte is kept for the terminator, and a longer name is cut. A size of 1 gives an empty
    // string and the result 0.
    const std::size_t count =
        std::min(window->m_className.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, window->m_className.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return Backend().ScreenSize().cx;
        case SM_CYSCREEN:
            return Backend().ScreenSize().cy;
        case SM_CYCAPTION:
            // The caption's own height is what remains once the dialog frame is taken off: top
            // insets of 22 and 3 would give 19.
            return platform::user::FrameInsets(WS_CAPTION, 0).top -
                   platform::user::FrameInsets(WS_DLGFRAME, 0).top;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return platform::user::FrameInsets(WS_BORDER, 0).left;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return platform::user::FrameInsets(WS_DLGFRAME, 0).left;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return platform::user::FrameInsets(0, WS_EX_CLIENTEDGE).left;
        // An index without a case gives 0, and the last error is not set.
        default:
            return 0;
    }
}
