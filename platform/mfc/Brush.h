// CBrush: a solid GDI brush.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/mfc/GdiObject.h"

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // A constructor returns nothing, so a failed creation shows only in the handle, which stays
    // null; GetSafeHandle tells whether there is a brush.
    explicit CBrush(COLORREF colour);
    BOOL CreateSolidBrush(COLORREF colour);
    int GetLogBrush(LOGBRUSH* brush) const;

    operator HBRUSH() const {  // NOLINT(google-explicit-constructor)
        return static_cast<HBRUSH>(m_hObject);
    }
    static CBrush* FromHandle(HBRUSH brush);
};
