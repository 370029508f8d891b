// The seam between painting and the window layer: a device context that draws into a
// window's Cairo surface (an image in memory for the headless display, an X11 window
// for the real one), and the image surfaces and PNG files the headless display keeps.
#pragma once

#include <cairo.h>

#include <string>

#include "platform/gdi/Gdi.h"

namespace platform {

// A device context drawing into `surface`: its device point (0, 0) is the surface's point
// `origin` (a child window's place in its top-level window), and nothing is drawn outside
// `clip` (surface coordinates). The surface must outlive the device context, which holds
// a reference to it. Free it with DeleteSurfaceDC, not DeleteDC.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, RECT clip);
void DeleteSurfaceDC(HDC dc);

// An image surface of the pixel format every bitmap of this layer has, so that BitBlt
// between it and bitmaps copies exact pixels; cleared to black. Null when it cannot be
// made.
cairo_surface_t* CreateImageSurface(int width, int height);

// Writes the image surface to `path` as a PNG file; FALSE when it could not be written,
// with the reason in words in `error` (may be null).
BOOL SaveSurfaceAsPng(cairo_surface_t* surface, LPCSTR path, std::string* error);

// A brush that DeleteObject leaves alone and LiveGdiObjects does not count, as the
// platform's system colour brushes are; SetStockBrushColor recolours it when the system
// colours change.
HBRUSH CreateStockBrush(COLORREF colour);
BOOL SetStockBrushColor(HBRUSH brush, COLORREF colour);

}  // namespace platform
