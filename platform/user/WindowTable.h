// The windows of the process: one record per live window, found by handle. Handles are
// numbers counted up from a base and never reused, so a stale or made-up handle finds no
// record. Records stay put while their window procedure runs; a record is dropped only
// after WM_NCDESTROY.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/Types.h"
#include "platform/user/Window.h"

namespace platform::user {

struct CWindowRecord {
    HWND m_handle = nullptr;
    std::string m_className;
    WNDPROC m_proc = nullptr;
    HINSTANCE m_instance = nullptr;
    HCURSOR m_classCursor = nullptr;
    HBRUSH m_classBackground = nullptr;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    LONG_PTR m_id = 0;
    LONG_PTR m_userData = 0;
    std::vector<LONG_PTR> m_extra;  // cbWndExtra bytes, in LONG_PTR slots
    HWND m_parent = nullptr;        // null for a top-level window
    HWND m_owner = nullptr;         // a top-level window's owner
    std::vector<HWND> m_children;   // in creation order
    std::string m_text;
    RECT m_rect{};  // the whole window: parent's client coordinates, or the screen's
    bool m_destroying = false;

    // The invalid area, client coordinates.
    bool m_invalid = false;
    RECT m_invalidRect{};
    bool m_erase = false;
    bool m_frameDirty = true;

    // A top-level window's image of itself, frame included.
    cairo_surface_t* m_surface = nullptr;
};

// The record of a live window, or null.
CWindowRecord* FindWindow(HWND hwnd);
// A new record with a fresh handle; the caller fills it in.
CWindowRecord* AddWindow();
// Drops the record (after WM_NCDESTROY); unlinks it from its parent or the top-level list.
void RemoveWindow(HWND hwnd);
// Puts a new top-level window at the end of the top-level list.
void AddTopLevel(HWND hwnd);
// The top-level windows in creation order.
const std::vector<HWND>& TopLevelWindows();
std::size_t WindowCount();

// The thickness of the frame on each side (left, top, right, bottom) that the styles give.
RECT FrameInsets(DWORD style, DWORD exStyle);
// The client area in the window's own coordinates (the window's top-left is 0, 0).
RECT ClientInWindow(const CWindowRecord& window);
// The top-level window that holds `hwnd` (itself when it is top-level).
CWindowRecord* TopLevelOf(HWND hwnd);
// Where a window's (0, 0) lies in its top-level window's surface.
POINT WindowOriginInTop(const CWindowRecord& window);
// The part of the surface where the window's client area is seen: inside every
// ancestor's client area, in surface coordinates. Empty when none of it is.
RECT VisibleClientInTop(const CWindowRecord& window);
// The window and every parent have WS_VISIBLE.
bool IsShown(const CWindowRecord& window);

// Rectangle helpers on the platform's RECT (right and bottom exclusive).
bool IsEmpty(const RECT& rect);
RECT Intersect(const RECT& a, const RECT& b);
RECT Union(const RECT& a, const RECT& b);
RECT Offset(const RECT& rect, LONG dx, LONG dy);
LONG Width(const RECT& rect);
LONG Height(const RECT& rect);
bool Contains(const RECT& rect, POINT point);
bool SameRect(const RECT& a, const RECT& b);

}  // namespace platform::user
