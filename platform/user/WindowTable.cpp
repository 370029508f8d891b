/*
 * Owns the window records in a map from handle to record and works out the geometry that follows
 * from them. Parents and children refer to each other by handle, so each step up the tree is a
 * fresh lookup that ends at a null or unknown parent. The frame insets give a window's client
 * area, and the client areas along the parent chain give its position and visible part in the
 * top-level surface.
 */
#include "platform/user/WindowTable.h"
#include "platform/user/Handles.h"

#include <algorithm>
#include <unordered_map>

#include "platform/user/Styles.h"

namespace platform::user {

namespace {

// Window handles count up in steps of two from here: far from null, from small integers
// and from anything a pointer to the heap would be.
constexpr UINT_PTR kFirstHandle = 0x00010002;

struct CWindows {
    // Each record has its own allocation, so pointers to it survive a rehash when other windows
    // are added.
    std::unordered_map<UINT_PTR, std::unique_ptr<CWindowRecord>> m_records;
    std::vector<HWND> m_topLevel;
    UINT_PTR m_next = kFirstHandle;
};

CWindows& Windows() {
    static CWindows windows;
    return windows;
}

UINT_PTR Key(HWND hwnd) {
    return reinterpret_cast<UINT_PTR>(hwnd);
}

constexpr LONG kBorder = 1;
constexpr LONG kDialogFrame = 3;
constexpr LONG kThickFrame = 4;
constexpr LONG kEdge = 2;
constexpr LONG kCaption = 19;

}  // namespace

CWindowRecord* FindWindow(HWND hwnd) {
    auto& records = Windows().m_records;
    const auto found = records.find(Key(hwnd));
    return found == records.end() ? nullptr : found->second.get();
}

// The record is owned by the table; the caller gets a plain pointer that is valid until
// RemoveWindow. The first handle is 0x00010002, the next 0x00010004. The new window is in no
// parent's child list and not in the top-level list yet.
CWindowRecord* AddWindow() {
    auto& windows = Windows();
    auto record = std::make_unique<CWindowRecord>();
    record->m_handle = FromInteger<HWND>(windows.m_next);
    windows.m_next += 2;
    CWindowRecord* added = record.get();
    windows.m_records.emplace(Key(added->m_handle), std::move(record));
    return added;
}

void RemoveWindow(HWND hwnd) {
    auto& windows = Windows();
    CWindowRecord* record = FindWindow(hwnd);
    if (record == nullptr) {
        return;
    }
    // Unlinking comes before the erase, which frees the record and with it m_parent. A top-level
    // window has a null parent, for which no record is found. Child records are not removed here.
    if (CWindowRecord* parent = FindWindow(record->m_parent)) {
        std::erase(parent->m_children, hwnd);
    }
    std::erase(windows.m_topLevel, hwnd);
    if (record->m_surface != nullptr) {
        cairo_surface_destroy(record->m_surface);
    }
    windows.m_records.erase(Key(hwnd));
}

const std::vector<HWND>& TopLevelWindows() {
    return Windows().m_topLevel;
}

std::size_t WindowCount() {
    return Windows().m_records.size();
}

void AddTopLevel(HWND hwnd) {
    Windows().m_topLevel.push_back(hwnd);
}

// The frame kinds exclude one another, the widest first, and an edge is added on top. WS_CAPTION
// consists of the border and dialog frame bits, so a plain caption gives a frame of 3 and a top of
// 3 + 19 = 22; with WS_EX_CLIENTEDGE these become 5 and 24.
RECT FrameInsets(DWORD style, DWORD exStyle) {
    LONG frame = 0;
    if ((style & WS_THICKFRAME) != 0) {
        frame = kThickFrame;
    } else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0) {
        frame = kDialogFrame;
    } else if ((style & WS_BORDER) != 0) {
        frame = kBorder;
    }
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        frame += kEdge;
    } else if ((exStyle & WS_EX_STATICEDGE) != 0) {
        frame += kBorder;
    }
    RECT insets{frame, frame, frame, frame};
    // Both bits must be set: WS_BORDER or WS_DLGFRAME alone is no caption.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        insets.top += kCaption;
    }
    return insets;
}

RECT ClientInWindow(const CWindowRecord& window) {
    const RECT insets = FrameInsets(window.m_style, window.m_exStyle);
    RECT client{insets.left, insets.top, Width(window.m_rect) - insets.right,
                Height(window.m_rect) - insets.bottom};
    // A window smaller than its frame gets an empty client area, not a negative one: 4 wide with
    // insets of 3 gives left 3 and right 1, raised to 3.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

CWindowRecord* TopLevelOf(HWND hwnd) {
    CWindowRecord* record = FindWindow(hwnd);
    while (record != nullptr && record->m_parent != nullptr) {
        record = FindWindow(record->m_parent);
    }
    return record;
}

// Adds up, level by level, the window's position in its parent's client area and that client
// area's place in the parent. A child at (10, 20) in a captioned top-level window with insets 3
// and 22 lies at (13, 42). The top-level window's own m_rect is left out, since it holds screen
// coordinates.
POINT WindowOriginInTop(const CWindowRecord& window) {
    POINT origin{0, 0};
    const CWindowRecord* record = &window;
    while (record->m_parent != nullptr) {
        const CWindowRecord* parent = FindWindow(record->m_parent);
        if (parent == nullptr) {
            break;
        }
        const RECT client = ClientInWindow(*parent);
        origin.x += record->m_rect.left + client.left;
        origin.y += record->m_rect.top + client.top;
        record = parent;
    }
    return origin;
}

RECT VisibleClientInTop(const CWindowRecord& window) {
    const POINT origin = WindowOriginInTop(window);
    RECT visible = Offset(ClientInWindow(window), origin.x, origin.y);
    for (const CWindowRecord* parent = FindWindow(window.m_parent); parent != nullptr;
         parent = FindWindow(parent->m_parent)) {
        const POINT parentOrigin = WindowOriginInTop(*parent);
        visible =
            Intersect(visible, Offset(ClientInWindow(*parent), parentOrigin.x, parentOrigin.y));
    }
    return visible;
}

bool IsShown(const CWindowRecord& window) {
    for (const CWindowRecord* record = &window; record != nullptr;
         record = FindWindow(record->m_parent)) {
        if ((record->m_style & WS_VISIBLE) == 0) {
            return false;
        }
    }
    return true;
}

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    // Rectangles that miss or merely touch give the same all-zero result, which stays empty
    // through further intersections.
    if (IsEmpty(result)) {
        return RECT{0, 0, 0, 0};
    }
    return result;
}

RECT Union(const RECT& a, const RECT& b) {
    // An empty rectangle must not stretch the result: an all-zero one joined with (50, 50, 60, 60)
    // gives the latter, not (0, 0, 60, 60).
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT Offset(const RECT& rect, LONG dx, LONG dy) {
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

LONG Width(const RECT& rect) {
    return rect.right - rect.left;
}

LONG Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace platform::user
