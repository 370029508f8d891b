/*
 * Turns a module's bitmap resource into a selectable bitmap: the resource bytes are decoded to a
 * Cairo surface, which a new non-stock object then wraps.
 */
#include "platform/gdi/BmpDecoder.h"
#include "platform/gdi/GdiObject.h"
#include "platform/kernel/Resources.h"

HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name) {
    HRSRC resource = FindResource(module, name, RT_BITMAP);
    if (resource == nullptr) {
        return nullptr;  // FindResource has said why
    }
    const void* bytes = LockResource(LoadResource(module, resource));
    const DWORD size = SizeofResource(module, resource);
    cairo_surface_t* surface = platform::DecodeBmp(static_cast<const BYTE*>(bytes), size, nullptr);
    if (surface == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);  // the bytes are no bitmap we can read
        return nullptr;
    }
    // The object now owns the surface, so DeleteObject on this handle releases both.
    return static_cast<HBITMAP>((new platform::CBitmapObject(surface, false))->Handle());
}
