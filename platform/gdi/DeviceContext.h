// What an HDC points to: the surface drawn into, where the device's (0, 0) lies on it,
// the clip, the selected objects and the drawing state.
#pragma once

#include <cairo.h>

#include "platform/gdi/GdiObject.h"

namespace platform {

class CFontObject;

class CDeviceContext {
public:
    // A memory device context with `bitmap` selected, or one over a window's surface.
    explicit CDeviceContext(CBitmapObject* bitmap);
    CDeviceContext(cairo_surface_t* surface, POINT origin, RECT clip);
    ~CDeviceContext();
    CDeviceContext(const CDeviceContext&) = delete;
    CDeviceContext& operator=(const CDeviceContext&) = delete;

    bool IsMemory() const { return m_bitmap != nullptr; }
    HDC Handle() { return reinterpret_cast<HDC>(this); }

    // Swaps in an object of its kind; the previous one, or null when `object` cannot be
    // selected here.
    CGdiObject* Select(CGdiObject* object);

    // A Cairo context on the surface, clipped, with logical coordinates; whole pixels, no
    // antialiasing. The caller destroys it.
    cairo_t* BeginDrawing() const;
    // The device point of a logical one, in surface coordinates.
    POINT ToSurface(int x, int y) const;
    bool InClip(POINT surfacePoint) const;

    cairo_surface_t* m_surface;
    POINT m_origin;
    RECT m_clip;  // surface coordinates, within the surface when its size is known
    CBitmapObject* m_bitmap = nullptr;
    CBrushObject* m_brush;
    CPenObject* m_pen;
    CFontObject* m_font;
    int m_bkMode = OPAQUE;
    COLORREF m_bkColor = RGB(255, 255, 255);
    COLORREF m_textColor = RGB(0, 0, 0);
    UINT m_textAlign = TA_LEFT | TA_TOP;
    POINT m_viewportOrg{0, 0};
    POINT m_position{0, 0};

private:
    void SelectDefaults();
    void Deselect(CGdiObject* object);
};

// The device context `dc` names, or null.
CDeviceContext* ContextFromHandle(HDC dc);

// Cairo's source colour for `colour`: exact, as 8 bits per channel come through unchanged.
void SetSourceColour(cairo_t* cairo, COLORREF colour);

// Rectangles in logical coordinates; empty when right <= left or bottom <= top.
void FillBox(cairo_t* cairo, int left, int top, int right, int bottom, COLORREF colour);

// The 1 × 1 bitmap every memory device context starts with.
CBitmapObject* DefaultBitmap();

}  // namespace platform
