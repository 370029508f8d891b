// What the loop needs of painting: the next window that waits for WM_PAINT, and the
// invalidation that showing, moving and re-framing a window causes.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

// The first shown window with an invalid area, parents before their children, top-level
// windows in creation order; null when none (of `filter` and its children, when given).
HWND NextWindowToPaint(HWND filter);
// Invalidates `rect` (client coordinates; null: all) of the window and, unless
// `children` is false, the parts of its children it covers.
void Invalidate(CWindowRecord& window, const RECT* rect, bool erase, bool children);
// Invalidates the window whole, frame included, and the part of its parent it covers
// (for a window that appears, goes or changes its frame).
void InvalidateWhole(CWindowRecord& window);

}  // namespace platform::user
