// What a GDI handle points to: one object of this layer (a bitmap, brush, pen or font),
// known to a table of live objects so that a stale or foreign handle is refused rather
// than followed. Used by the UI thread only, as the platform's GDI objects are.
#pragma once

#include <cairo.h>

#include "platform/gdi/Gdi.h"

namespace platform {

class CGdiObject {
public:
    // Stock objects live as long as the process and are not counted as live objects.
    CGdiObject(DWORD type, bool stock);
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    DWORD Type() const { return m_type; }
    bool IsStock() const { return m_stock; }
    HGDIOBJ Handle() { return this; }

    // Device contexts the object is selected into; a selected object is not deleted.
    int m_selections = 0;

private:
    DWORD m_type;
    bool m_stock;
};

// The object `handle` names, or null when it names no live object (of `type`, when given).
CGdiObject* ObjectFromHandle(HGDIOBJ handle, DWORD type = 0);
template <class T>
T* ObjectAs(HGDIOBJ handle, DWORD type) {
    return static_cast<T*>(ObjectFromHandle(handle, type));
}

class CBrushObject : public CGdiObject {
public:
    CBrushObject(const LOGBRUSH& brush, bool stock);
    LOGBRUSH m_brush;
};

class CPenObject : public CGdiObject {
public:
    CPenObject(const LOGPEN& pen, bool stock);
    LOGPEN m_pen;
};

class CDeviceContext;

// A bitmap is an image surface in the pixel format of CreateImageSurface; it is selected
// into at most one memory device context at a time.
class CBitmapObject : public CGdiObject {
public:
    CBitmapObject(cairo_surface_t* surface, bool stock);  // takes the surface over
    ~CBitmapObject() override;
    CBitmapObject(const CBitmapObject&) = delete;
    CBitmapObject& operator=(const CBitmapObject&) = delete;

    int Width() const { return cairo_image_surface_get_width(m_surface); }
    int Height() const { return cairo_image_surface_get_height(m_surface); }

    cairo_surface_t* m_surface;
    CDeviceContext* m_selectedIn = nullptr;
};

// Counting device contexts with the objects, for LiveGdiObjects.
void CountDeviceContext(int change);

}  // namespace platform
