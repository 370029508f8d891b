// Small drawing steps the window layer's own painting shares: solid fills in a colour,
// the window frames and captions, the brush a class names for its background.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Types.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowTable.h"

namespace platform::user {

// Fills `rect` with `colour` through a brush made and freed for it.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// One pixel wide lines just inside `rect` on the `sides` (BF_*): the top and left in one
// colour, the bottom and right in another.
void DrawLines(HDC dc, const RECT& rect, UINT sides, COLORREF topLeft, COLORREF bottomRight);
// Fills `rect` with a class background: a brush, or a system colour index + 1.
void FillBackground(HDC dc, const RECT& rect, HBRUSH background);
// The frame of a window as its styles give it (border, dialog frame, caption, edges),
// drawn with a window device context.
void DrawFrame(HDC windowDC, const CWindowRecord& window, bool active);

}  // namespace platform::user
