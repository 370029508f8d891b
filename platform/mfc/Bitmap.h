// CBitmap: a GDI bitmap, loaded from the current module's resources or made compatible
// with a device context.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/mfc/GdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    // From the RT_BITMAP resource `id` of AfxGetResourceHandle(); FALSE when it is missing.
    BOOL LoadBitmap(UINT id);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const;

    operator HBITMAP() const {  // NOLINT(google-explicit-constructor)
        return static_cast<HBITMAP>(m_hObject);
    }
    static CBitmap* FromHandle(HBITMAP bitmap);
};
