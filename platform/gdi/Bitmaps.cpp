/*
 * Creates the image surfaces that bitmaps draw on and writes surfaces out as PNG files.
 * CreateImageSurface is the shared source of pixels: CreateCompatibleBitmap wraps its result in a
 * bitmap object, and BitBlt and the BMP decoder call it too, so they all get one pixel format.
 */
#include <string>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SurfaceDC.h"

namespace platform {

// xRGB, 32 bits a pixel: Cairo's opaque image format, the one X11 windows have too.
cairo_surface_t* CreateImageSurface(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo reports failure through an error surface, not a null pointer; it is destroyed here so
    // that callers need just a null test.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// A null surface or path is turned into a Cairo status, so it takes the same road to the error
// text as a failed write.
BOOL SaveSurfaceAsPng(cairo_surface_t* surface, LPCSTR path, std::string* error) {
    const cairo_status_t status = surface == nullptr || path == nullptr
                                      ? CAIRO_STATUS_NULL_POINTER
                                      : cairo_surface_write_to_png(surface, path);
    if (status == CAIRO_STATUS_SUCCESS) {
        return TRUE;
    }
    if (error != nullptr) {
        *error = std::string("cannot write the picture ") + (path == nullptr ? "(no path)" : path) +
                 ": " + cairo_status_to_string(status);
    }
    return FALSE;
}

}  // namespace platform

// If either side is 0 both become 1, so 0 x 5 gives 1 x 1 and not 1 x 5.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (platform::ContextFromHandle(dc) == nullptr || width < 0 || height < 0) {
        return nullptr;
    }
    // An empty bitmap is 1 x 1, as on the platform.
    cairo_surface_t* surface = platform::CreateImageSurface(width == 0 || height == 0 ? 1 : width,
                                                            width == 0 || height == 0 ? 1 : height);
    if (surface == nullptr) {
        return nullptr;
    }
    return static_cast<HBITMAP>((new platform::CBitmapObject(surface, false))->Handle());
}
