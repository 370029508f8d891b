/*
 * Tracks which parts of windows need painting and hands out the device contexts to paint them.
 * Invalidation marks a window and the children it covers; the message loop finds marked windows
 * through NextWindowToPaint, or RedrawWindow paints them at once. BeginPaint clears the marks and
 * returns a context clipped to the invalid area. Windows draw into the surface of their top-level
 * window, and releasing a context presents the part it could touch to the display, so each context
 * obtained needs its release.
 */
#include "platform/user/Painting.h"

#include <unordered_map>

#include "platform/gdi/SurfaceDC.h"
#include "platform/kernel/Errors.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/Messages.h"
#include "platform/user/PaintQueue.h"
#include "platform/user/Styles.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

namespace {

// A device context handed out by BeginPaint, GetDC or GetWindowDC: the window it draws
// into and the part of the top-level surface it may touch. The screen's has a surface
// of its own.
struct CDeviceContext {
    HWND m_window;
    RECT m_visible;
    // Null for a window's context, which borrows the surface of the top-level window; when set,
    // Release destroys it with the context.
    cairo_surface_t* m_ownSurface;
};

std::unordered_map<HDC, CDeviceContext>& DeviceContexts() {
    static std::unordered_map<HDC, CDeviceContext> contexts;
    return contexts;
}

RECT ClientBounds(const CWindowRecord& window) {
    const RECT client = ClientInWindow(window);
    return RECT{0, 0, Width(client), Height(client)};
}

// Searches depth first and stops at a hidden window, so children of a hidden window are not
// reported even when marked. A parent comes before its children, since its painting is not clipped
// around them and would otherwise cover what they drew.
HWND FindDirty(const CWindowRecord& window) {
    if ((window.m_style & WS_VISIBLE) == 0) {
        return nullptr;
    }
    if (window.m_invalid) {
        return window.m_handle;
    }
    for (HWND child : window.m_children) {
        if (const CWindowRecord* record = FindWindow(child)) {
            if (HWND dirty = FindDirty(*record)) {
                return dirty;
            }
        }
    }
    return nullptr;
}

// A device context over the client area (or the whole window) clipped to what of it is
// seen, and to `clip` (client coordinates) when given.
HDC MakeDC(const CWindowRecord& window, bool clientOnly, const RECT* clip) {
    // The surface belongs to the top-level window, so a child's context needs its position there.
    // A child at (30, 40) whose client area starts at (2, 2) gets the origin (32, 42).
    const CWindowRecord* top = TopLevelOf(window.m_handle);
    if (top == nullptr || top->m_surface == nullptr) {
        return nullptr;
    }
    POINT origin = WindowOriginInTop(window);
    RECT visible{};
    if (clientOnly) {
        const RECT client = ClientInWindow(window);
        origin.x += client.left;
        origin.y += client.top;
        visible = VisibleClientInTop(window);
    } else {
        visible =
            Offset(RECT{0, 0, Width(window.m_rect), Height(window.m_rect)}, origin.x, origin.y);
        // A child's frame is confined to the visible client area of its parent; a top-level window
        // has no parent to clip it.
        if (const CWindowRecord* parent = FindWindow(window.m_parent)) {
            visible = Intersect(visible, VisibleClientInTop(*parent));
        }
    }
    if (clip != nullptr) {
        visible = Intersect(visible, Offset(*clip, origin.x, origin.y));
    }
    HDC dc = CreateSurfaceDC(top->m_surface, origin, visible);
    if (dc != nullptr) {
        // The entry is what lets Release recognise the context and know which area to present.
        DeviceContexts()[dc] = CDeviceContext{window.m_handle, visible, nullptr};
    }
    return dc;
}

HDC MakeScreenDC() {
    // One pixel is enough for measuring text or selecting objects; drawing through this context
    // does not reach any window.
    cairo_surface_t* surface = CreateImageSurface(1, 1);
    if (surface == nullptr) {
        return nullptr;
    }
    HDC dc = CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 1, 1});
    if (dc == nullptr) {
        // With no context there is no entry to own the surface, so it has to be freed here.
        cairo_surface_destroy(surface);
        return nullptr;
    }
    DeviceContexts()[dc] = CDeviceContext{nullptr, RECT{0, 0, 1, 1}, surface};
    return dc;
}

// Ends a context from any of the three sources. A handle that is not in the table, such as one
// already released, gives false and changes nothing.
bool Release(HDC dc) {
    auto& contexts = DeviceContexts();
    const auto found = contexts.find(dc);
    if (found == contexts.end()) {
        return false;
    }
    // Copied because erasing the entry would leave a reference dangling. The context also goes
    // before its own surface, which it draws on.
    const CDeviceContext context = found->second;
    contexts.erase(found);
    DeleteSurfaceDC(dc);
    if (context.m_ownSurface != nullptr) {
        // The window may have been destroyed while its context was out; the lookup then finds no
        // top-level window and nothing is presented.
        cairo_surface_destroy(context.m_ownSurface);
    } else if (CWindowRecord* top = TopLevelOf(context.m_window)) {
        if (!IsEmpty(context.m_visible)) {
            Backend().Present(*top, context.m_visible);
        }
    }
    return true;
}

// Paints a window and, if asked, its descendants by sending messages directly instead of waiting
// for the loop. A window that is not shown ends the walk for its whole subtree.
void PaintNow(HWND hwnd, bool children) {
    CWindowRecord* window = FindWindow(hwnd);
    if (window == nullptr || !IsShown(*window)) {
        return;
    }
    if (window->m_invalid) {
        // A dirty frame needs no separate step here, because BeginPaint sends WM_NCPAINT itself.
        SendMessage(hwnd, WM_PAINT, 0, 0);
    } else if (window->m_frameDirty) {
        window->m_frameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
    // The paint handler may have destroyed the window, so the old pointer cannot be used. The list
    // of children is copied for the same reason: each child's handler may change it.
    window = FindWindow(hwnd);
    if (window == nullptr || !children) {
        return;
    }
    const std::vector<HWND> kids = window->m_children;
    for (HWND child : kids) {
        PaintNow(child, true);
    }
}

}  // namespace

HWND NextWindowToPaint(HWND filter) {
    if (filter != nullptr) {
        const CWindowRecord* window = FindWindow(filter);
        // The filter's parents must be visible too, which IsShown checks; FindDirty only looks at
        // the window and downwards.
        return window != nullptr && IsShown(*window) ? FindDirty(*window) : nullptr;
    }
    for (HWND top : TopLevelWindows()) {
        if (const CWindowRecord* window = FindWindow(top)) {
            if (HWND dirty = FindDirty(*window)) {
                return dirty;
            }
        }
    }
    return nullptr;
}

void Invalidate(CWindowRecord& window, const RECT* rect, bool erase, bool children) {
    const RECT bounds = ClientBounds(window);
    const RECT area = rect != nullptr ? Intersect(*rect, bounds) : bounds;
    if (!IsEmpty(area)) {
        // The invalid area is a single bounding rectangle: (0, 0, 10, 10) joined with (50, 50, 60,
        // 60) becomes (0, 0, 60, 60), including the space between. The erase flag stays set once
        // any invalidation has asked for it.
        window.m_invalidRect = window.m_invalid ? Union(window.m_invalidRect, area) : area;
        window.m_invalid = true;
        window.m_erase = window.m_erase || erase;
    }
    if (!children || IsEmpty(area)) {
        return;
    }
    for (HWND hwnd : window.m_children) {
        CWindowRecord* child = FindWindow(hwnd);
        if (child == nullptr) {
            continue;
        }
        const RECT covered = Intersect(area, child->m_rect);
        if (IsEmpty(covered)) {
            continue;
        }
        const RECT client = ClientInWindow(*child);
        // Moves the area from the parent's client coordinates to the child's. For a child at left
        // 20 with its client area 2 further in, a left edge of 30 becomes 30 - 22 = 8. The result
        // may be negative over the frame; the recursive call clips it to the client area.
        const RECT inChild =
            Offset(covered, -(child->m_rect.left + client.left), -(child->m_rect.top + client.top));
        child->m_frameDirty = true;
        Invalidate(*child, &inChild, erase, true);
    }
}

void InvalidateWhole(CWindowRecord& window) {
    window.m_frameDirty = true;
    Invalidate(window, nullptr, true, true);
    if (CWindowRecord* parent = FindWindow(window.m_parent)) {
        // The parent repaints what lies behind the window. Its other children are left out, so
        // siblings are not marked by this call.
        Invalidate(*parent, &window.m_rect, true, false);
    }
}

}  // namespace platform::user

using platform::user::CWindowRecord;
using platform::user::FindWindow;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    CWindowRecord* window = FindWindow(hwnd);
    if (window == nullptr || paint == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The flag is cleared before sending, so a handler that dirties the frame again is not
    // forgotten. The window is looked up again afterwards, as the handler may have destroyed it.
    if (window->m_frameDirty) {
        window->m_frameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        window = FindWindow(hwnd);
        if (window == nullptr) {
            return nullptr;
        }
    }
    const RECT area = window->m_invalid ? window->m_invalidRect : RECT{0, 0, 0, 0};
    const bool erase = window->m_erase;
    // Cleared before the erase and the caller's drawing, so anything invalidated meanwhile raises
    // a new WM_PAINT. If this were left out, the loop would report the same window without end.
    window->m_invalid = false;
    window->m_erase = false;
    *paint = PAINTSTRUCT{};
    paint->rcPaint = area;
    paint->hdc = platform::user::MakeDC(*window, true, &area);
    if (paint->hdc != nullptr && erase) {
        const LRESULT erased =
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
        // fErase tells the painter that the background is still to be drawn: it is TRUE only when
        // an erase was wanted and the WM_ERASEBKGND handler returned 0.
        paint->fErase = erased != 0 ? FALSE : TRUE;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND /*hwnd*/, const PAINTSTRUCT* paint) {
    if (paint == nullptr || paint->hdc == nullptr) {
        return FALSE;
    }
    return platform::user::Release(paint->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd) {
    if (hwnd == nullptr) {
        return platform::user::MakeScreenDC();
    }
    const CWindowRecord* window = FindWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return platform::user::MakeDC(*window, true, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    if (hwnd == nullptr) {
        return platform::user::MakeScreenDC();
    }
    const CWindowRecord* window = FindWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return platform::user::MakeDC(*window, false, nullptr);
}

int ReleaseDC(HWND /*hwnd*/, HDC hdc) {
    return platform::user::Release(hdc) ? 1 : 0;
}

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    if (hwnd == nullptr) {
        // A null window means all top-level windows, each invalidated whole; rect is ignored,
        // having no window to be relative to.
        for (HWND top : platform::user::TopLevelWindows()) {
            InvalidateRect(top, nullptr, erase);
        }
        return TRUE;
    }
    CWindowRecord* window = FindWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    platform::user::Invalidate(*window, rect, erase != 0, true);
    return TRUE;
}

// Part of an invalid area cannot be taken away: validating (0, 0, 10, 10) out of (0, 0, 20, 20)
// gives a union larger than the rectangle, so the window stays invalid as before.
BOOL ValidateRect(HWND hwnd, LPCRECT rect) {
    CWindowRecord* window = FindWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The invalid area is one rectangle: it goes when the validated one covers it.
    if (rect == nullptr ||
        platform::user::SameRect(platform::user::Union(*rect, window->m_invalidRect), *rect)) {
        window->m_invalid = false;
        window->m_erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL /*erase*/) {
    const CWindowRecord* window = FindWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // An empty rectangle is stored when nothing is invalid. The window's state is only read, so a
    // later BeginPaint still gets the same area.
    if (rect != nullptr) {
        *rect = window->m_invalid ? window->m_invalidRect : RECT{0, 0, 0, 0};
    }
    return window->m_invalid ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, void* region, UINT flags) {
    CWindowRecord* window = FindWindow(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Regions are not supported: the call is refused before any flag takes effect.
    if (region != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Child windows are never clipped out of their parent's painting, so what touches a
    // parent touches its children unless told otherwise.
    const bool children = (flags & RDW_NOCHILDREN) == 0;
    // The flags are applied in a fixed order, marking first, then validating, then painting, so
    // one call with RDW_INVALIDATE and RDW_UPDATENOW paints what it has just marked.
    if ((flags & RDW_INVALIDATE) != 0) {
        platform::user::Invalidate(*window, rect, (flags & RDW_ERASE) != 0, children);
        if ((flags & RDW_FRAME) != 0) {
            window->m_frameDirty = true;
        }
    }
    if ((flags & RDW_INTERNALPAINT) != 0) {
        window->m_invalid = true;
    }
    if ((flags & RDW_VALIDATE) != 0) {
        ValidateRect(hwnd, rect);
    }
    if ((flags & RDW_UPDATENOW) != 0) {
        platform::user::PaintNow(hwnd, children);
    } else if ((flags & RDW_ERASENOW) != 0 && window->m_erase) {
        // Cleared first, so that the next BeginPaint does not erase the background again. The
        // window stays invalid, and its WM_PAINT still comes.
        window->m_erase = false;
        if (HDC dc = GetDC(hwnd)) {
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(hwnd, dc);
        }
    }
    return TRUE;
}
