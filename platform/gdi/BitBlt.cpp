#include <algorithm>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SurfaceDC.h"

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD operation) {
    const platform::CDeviceContext* to = platform::ContextFromHandle(target);
    const platform::CDeviceContext* from = platform::ContextFromHandle(source);
    if (to == nullptr || from == nullptr || operation != SRCCOPY || width < 0 || height < 0) {
        return FALSE;
    }
    // Only what lies on the source's bitmap (or window) is copied; the rest of the target
    // is left as it is. The source's own clip does not matter.
    const POINT start = from->ToSurface(sourceX, sourceY);
    const RECT clip = from->IsMemory()
                          ? RECT{0, 0, from->m_bitmap->Width(), from->m_bitmap->Height()}
                          : from->m_clip;
    const int left = std::max(start.x, static_cast<int>(clip.left));
    const int top = std::max(start.y, static_cast<int>(clip.top));
    const int right = std::min(start.x + width, static_cast<int>(clip.right));
    const int bottom = std::min(start.y + height, static_cast<int>(clip.bottom));
    if (right <= left || bottom <= top) {
        return TRUE;
    }
    cairo_surface_t* pixels = from->m_surface;
    int pixelsX = 0;
    int pixelsY = 0;
    if (pixels == to->m_surface) {
        // Cairo does not copy a surface onto itself where the areas overlap: go through a copy.
        pixels = platform::CreateImageSurface(right - left, bottom - top);
        if (pixels == nullptr) {
            return FALSE;
        }
        cairo_t* copy = cairo_create(pixels);
        cairo_set_source_surface(copy, from->m_surface, -left, -top);
        cairo_paint(copy);
        cairo_destroy(copy);
        pixelsX = left;
        pixelsY = top;
    } else {
        cairo_surface_reference(pixels);
    }
    cairo_t* cairo = to->BeginDrawing();
    // Logical target point of the source's surface origin.
    const int originX = x - start.x + pixelsX;
    const int originY = y - start.y + pixelsY;
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cairo, pixels, originX, originY);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cairo, left + originX - pixelsX, top + originY - pixelsY, right - left,
                    bottom - top);
    cairo_fill(cairo);
    cairo_destroy(cairo);
    cairo_surface_destroy(pixels);
    return TRUE;
}
