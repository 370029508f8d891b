// Rectangles, lines and pixels, on whole pixels: a rectangle covers [left, right) ×
// [top, bottom), a line leaves out its end point, as the platform draws them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/gdi/DeviceContext.h"

using platform::CBrushObject;
using platform::CDeviceContext;
using platform::ContextFromHandle;
using platform::FillBox;

namespace {

// The brush's colour, or false for a hollow brush or no brush.
bool SolidColour(const CBrushObject* brush, COLORREF* colour) {
    // Callers take false to mean "paint nothing", not as an error.
    if (brush == nullptr || brush->m_brush.lbStyle != BS_SOLID) {
        return false;
    }
    *colour = brush->m_brush.lbColor;
    return true;
}

// A pen's colour and width, or false for a null pen.
bool PenStroke(const CDeviceContext& context, COLORREF* colour, int* width) {
    const LOGPEN& pen = context.m_pen->m_pen;
    if (pen.lopnStyle == static_cast<UINT>(PS_NULL)) {
        return false;
    }
    *colour = pen.lopnColor;
    *width = pen.lopnWidth.x;
    return true;
}

// The top and bottom strips take the full width and the sides fit between them, so no corner is
// painted twice. For a box (0, 0, 10, 8) and width 2, the strips cover rows 0-1 and 6-7, and the
// sides cover rows 2-5 in columns 0-1 and 8-9.
void FillFrame(cairo_t* cairo, RECT box, int width, COLORREF colour) {
    FillBox(cairo, box.left, box.top, box.right, box.top + width, colour);
    FillBox(cairo, box.left, box.bottom - width, box.right, box.bottom, colour);
    FillBox(cairo, box.left, box.top + width, box.left + width, box.bottom - width, colour);
    FillBox(cairo, box.right - width, box.top + width, box.right, box.bottom - width, colour);
}

// Reads the surface pixel at `point` (surface coordinates) as xRGB.
std::uint32_t ReadPixel(cairo_surface_t* surface, POINT point) {
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        // Cairo may still hold pending drawing; it must be flushed before the pixel memory is read
        // directly.
        cairo_surface_flush(surface);
        // The stride counts bytes, so the row is found with a byte pointer first and only then
        // indexed in 32-bit pixels.
        const BYTE* row =
            cairo_image_surface_get_data(surface) +
            static_cast<std::ptrdiff_t>(point.y) * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[point.x];
    }
    // Other surfaces have no pixel memory to address, so just this pixel is mapped, and the mapped
    // image's data starts at it.
    const cairo_rectangle_int_t one{point.x, point.y, 1, 1};
    cairo_surface_t* image = cairo_surface_map_to_image(surface, &one);
    const std::uint32_t pixel =
        *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image));
    // Unmapping ends the image's life, which is why the pixel was copied out first.
    cairo_surface_unmap_image(surface, image);
    return pixel;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    const CDeviceContext* context = ContextFromHandle(dc);
    COLORREF colour = 0;
    if (context == nullptr || rect == nullptr ||
        platform::ObjectFromHandle(brush, OBJ_BRUSH) == nullptr) {
        return 0;
    }
    // A hollow brush is valid and still returns 1 with nothing drawn; only a bad handle or a null
    // rectangle returns 0.
    if (SolidColour(platform::ObjectAs<CBrushObject>(brush, OBJ_BRUSH), &colour)) {
        cairo_t* cairo = context->BeginDrawing();
        FillBox(cairo, rect->left, rect->top, rect->right, rect->bottom, colour);
        cairo_destroy(cairo);
    }
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    const CDeviceContext* context = ContextFromHandle(dc);
    COLORREF colour = 0;
    if (context == nullptr || rect == nullptr ||
        platform::ObjectFromHandle(brush, OBJ_BRUSH) == nullptr) {
        return 0;
    }
    if (SolidColour(platform::ObjectAs<CBrushObject>(brush, OBJ_BRUSH), &colour)) {
        cairo_t* cairo = context->BeginDrawing();
        // The edge takes its colour from the brush and is one pixel thick; the selected pen plays
        // no part.
        FillFrame(cairo, *rect, 1, colour);
        cairo_destroy(cairo);
    }
    return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    const CDeviceContext* context = ContextFromHandle(dc);
    if (context == nullptr) {
        return FALSE;
    }
    // Corners may come in either order: (10, 8, 0, 0) gives the same box as (0, 0, 10, 8).
    RECT box{std::min(left, right), std::min(top, bottom), std::max(left, right),
             std::max(top, bottom)};
    cairo_t* cairo = context->BeginDrawing();
    COLORREF penColour = 0;
    int width = 0;
    if (PenStroke(*context, &penColour, &width)) {
        // The outline lies inside the rectangle, the brush inside the outline.
        FillFrame(cairo, box, width, penColour);
        // With a pen of width 2, the box (0, 0, 10, 8) leaves (2, 2, 8, 6) for the brush.
        box = RECT{box.left + width, box.top + width, box.right - width, box.bottom - width};
    } else {
        // Without an outline the filled area ends a pixel short on the right and bottom.
        box.right -= 1;
        // The box (0, 0, 10, 8) becomes (0, 0, 9, 7) here.
        box.bottom -= 1;
    }
    COLORREF brushColour = 0;
    if (SolidColour(context->m_brush, &brushColour)) {
        FillBox(cairo, box.left, box.top, box.right, box.bottom, brushColour);
    }
    cairo_destroy(cairo);
    return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    CDeviceContext* context = ContextFromHandle(dc);
    if (context == nullptr) {
        return FALSE;
    }
    if (previous != nullptr) {
        *previous = context->m_position;
    }
    context->m_position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    CDeviceContext* context = ContextFromHandle(dc);
    if (context == nullptr) {
        return FALSE;
    }
    // The position moves before the pen is looked at, so a null pen draws nothing but the next
    // LineTo still starts from this end point.
    const POINT from = std::exchange(context->m_position, POINT{x, y});
    COLORREF colour = 0;
    int width = 0;
    if (!PenStroke(*context, &colour, &width)) {
        return TRUE;
    }
    // Bresenham's walk; each pixel of a wider pen is a square below and right of it.
    cairo_t* cairo = context->BeginDrawing();
    platform::SetSourceColour(cairo, colour);
    const int dx = std::abs(x - from.x);
    const int dy = -std::abs(y - from.y);
    // Equal coordinates give a step of -1, but it is not used: with dx or dy at 0 the tests below
    // do not move along that axis.
    const int stepX = from.x < x ? 1 : -1;
    const int stepY = from.y < y ? 1 : -1;
    // dy is held negative, so one error term serves both axes. From (0, 0) to (4, 2), dx is 4, dy
    // is -2 and error starts at 2; the walk visits (0, 0), (1, 1), (2, 1) and (3, 2), then stops
    // on reaching (4, 2). A line of no length draws nothing.
    int error = dx + dy;
    for (POINT at = from; at.x != x || at.y != y;) {
        cairo_rectangle(cairo, at.x, at.y, width, width);
        // Taken once, before either update, so both tests judge the same error; when both pass,
        // the step is diagonal.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.y += stepY;
        }
    }
    // The squares were gathered into one path and are filled together, so the overlaps of a wide
    // pen are painted once.
    cairo_fill(cairo);
    cairo_destroy(cairo);
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    const CDeviceContext* context = ContextFromHandle(dc);
    // The clip is tested in surface coordinates while FillBox below takes the logical ones.
    // Testing first lets a clipped pixel be reported as CLR_INVALID instead of vanishing silently.
    if (context == nullptr || !context->InClip(context->ToSurface(x, y))) {
        return CLR_INVALID;
    }
    cairo_t* cairo = context->BeginDrawing();
    FillBox(cairo, x, y, x + 1, y + 1, colour);
    cairo_destroy(cairo);
    return colour;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    const CDeviceContext* context = ContextFromHandle(dc);
    if (context == nullptr) {
        return CLR_INVALID;
    }
    const POINT point = context->ToSurface(x, y);
    // This must come before ReadPixel, which indexes the pixel memory without checking bounds.
    if (!context->InClip(point)) {
        return CLR_INVALID;
    }
    const std::uint32_t pixel = ReadPixel(context->m_surface, point);
    // The surface keeps red in the higher byte and COLORREF keeps it in the lowest, so the
    // channels are repacked: 0x00FF8040 becomes RGB(255, 128, 64). The casts drop the bits above
    // each channel.
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
               static_cast<BYTE>(pixel));
}
