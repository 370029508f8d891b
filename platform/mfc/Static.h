// CStatic: the object of a STATIC control.
#pragma once

#include "platform/mfc/Wnd.h"

class CStatic : public CWnd {
public:
    CStatic() = default;
    ~CStatic() override = default;
    CStatic(const CStatic&) = delete;
    CStatic& operator=(const CStatic&) = delete;

    // An SS_BITMAP control's bitmap; returns the one it showed before.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
};
