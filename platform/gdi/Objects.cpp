/*
 * Resolves handles to objects or device contexts and answers null, 0 or FALSE when one is not
 * recognised. Pens and brushes are created here on the heap and reached through their handles
 * until DeleteObject frees them, which it does not do while an object is still selected. Stock
 * brushes stay out of that cycle, but their colour can be changed in place.
 */
#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/SurfaceDC.h"

using platform::CBitmapObject;
using platform::CBrushObject;
using platform::CGdiObject;
using platform::CPenObject;
using platform::ObjectFromHandle;

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    platform::CDeviceContext* context = platform::ContextFromHandle(dc);
    CGdiObject* selected = ObjectFromHandle(object);
    if (context == nullptr || selected == nullptr) {
        return nullptr;
    }
    CGdiObject* previous = context->Select(selected);
    return previous == nullptr ? nullptr : previous->Handle();
}

BOOL DeleteObject(HGDIOBJ object) {
    CGdiObject* found = ObjectFromHandle(object);
    if (found == nullptr || found->m_selections > 0) {
        return FALSE;
    }
    if (!found->IsStock()) {
        // The virtual destructor also releases what the derived object owns, such as a bitmap's
        // surface, and takes the address out of the table, so the old handle stops resolving.
        delete found;
    }
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
    const CGdiObject* found = ObjectFromHandle(object);
    return found == nullptr ? 0 : found->Type();
}

namespace {

template <class T>
int CopyOut(const T& record, int size, LPVOID buffer) {
    // A null buffer asks for the size needed, whatever `size` says.
    if (buffer == nullptr) {
        return static_cast<int>(sizeof(T));
    }
    // A buffer that is too small gets nothing rather than part of a record; a larger one is
    // accepted and only sizeof(T) bytes are written.
    if (size < static_cast<int>(sizeof(T))) {
        return 0;
    }
    std::memcpy(buffer, &record, sizeof(T));
    return static_cast<int>(sizeof(T));
}

}  // namespace

int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
    CGdiObject* found = ObjectFromHandle(object);
    if (found == nullptr) {
        return 0;
    }
    switch (found->Type()) {
        case OBJ_BRUSH:
            return CopyOut(static_cast<CBrushObject*>(found)->m_brush, size, buffer);
        case OBJ_PEN:
            return CopyOut(static_cast<CPenObject*>(found)->m_pen, size, buffer);
        case OBJ_FONT:
            return CopyOut(static_cast<platform::CFontObject*>(found)->LogFont(), size, buffer);
        case OBJ_BITMAP: {
            const auto* bitmap = static_cast<CBitmapObject*>(found);
            // The bits stay with the bitmap; bmBits is null as for a device-dependent bitmap.
            const BITMAP record{0,
                                bitmap->Width(),
                                bitmap->Height(),
                                cairo_image_surface_get_stride(bitmap->m_surface),
                                1,
                                32,
                                nullptr};
            return CopyOut(record, size, buffer);
        }
        default:
            return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    platform::CDeviceContext* context = platform::ContextFromHandle(dc);
    if (context == nullptr) {
        return nullptr;
    }
    switch (type) {
        case OBJ_BRUSH:
            return context->m_brush->Handle();
        case OBJ_PEN:
            return context->m_pen->Handle();
        case OBJ_FONT:
            return context->m_font->Handle();
        case OBJ_BITMAP:
            // Only a memory device context has a bitmap to report; for a window's the answer is
            // null.
            return context->IsMemory() ? context->m_bitmap->Handle() : nullptr;
        default:
            return nullptr;
    }
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return static_cast<HBRUSH>((new CBrushObject(LOGBRUSH{BS_SOLID, colour, 0}, false))->Handle());
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    if (style != PS_SOLID && style != PS_NULL) {
        return nullptr;
    }
    // Widths below 1 become 1, so 0 and -3 both give a one-pixel pen and the drawing code need not
    // handle an empty stroke.
    const LOGPEN pen{static_cast<UINT>(style), POINT{width < 1 ? 1 : width, 0}, colour};
    return static_cast<HPEN>((new CPenObject(pen, false))->Handle());
}

namespace platform {

HBRUSH CreateStockBrush(COLORREF colour) {
    return static_cast<HBRUSH>((new CBrushObject(LOGBRUSH{BS_SOLID, colour, 0}, true))->Handle());
}

BOOL SetStockBrushColor(HBRUSH brush, COLORREF colour) {
    auto* object = ObjectAs<CBrushObject>(brush, OBJ_BRUSH);
    // Brushes from CreateSolidBrush and the hollow stock brush are refused.
    if (object == nullptr || !object->IsStock() || object->m_brush.lbStyle != BS_SOLID) {
        return FALSE;
    }
    // The object is changed, not replaced: the handle stays valid, and a device context holding
    // this brush fills with the new colour from its next drawing call.
    object->m_brush.lbColor = colour;
    return TRUE;
}

}  // namespace platform
