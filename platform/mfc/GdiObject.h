// CGdiObject: owns one GDI object (a font, brush or bitmap) and frees it when it goes.
// The typed wrappers (CFont, CBrush, CBitmap) add the calls that create each kind.
#pragma once

#include "platform/kernel/Types.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }  // NOLINT(google-explicit-constructor)

    // Takes `object` over; FALSE when this one already holds an object or `object` is null.
    BOOL Attach(HGDIOBJ object);
    // Gives the object up without freeing it.
    HGDIOBJ Detach();
    // Frees the object; FALSE when there is none or the platform refused (it is selected
    // into a device context).
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const;

    HGDIOBJ m_hObject = nullptr;
};
