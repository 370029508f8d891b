// CFont: a GDI font, from a LOGFONT or from a size in points and a face.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/mfc/GdiObject.h"

class CDC;

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* font);
    // `tenths` of a point in `face`, for `dc` or, when null, for the screen: the height is
    // -(points × LOGPIXELSY / 72), rounded as MulDiv rounds.
    BOOL CreatePointFont(int tenths, LPCSTR face, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* font) const;

    operator HFONT() const {  // NOLINT(google-explicit-constructor)
        return static_cast<HFONT>(m_hObject);
    }
    static CFont* FromHandle(HFONT font);
};
