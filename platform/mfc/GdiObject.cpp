/*
 * Holds at most one GDI handle: attaching over a held one is refused, and the destructor frees
 * what is left unless Detach gave it away.
 */
#include "platform/mfc/GdiObject.h"

#include "platform/gdi/Gdi.h"

CGdiObject::~CGdiObject() {
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (m_hObject != nullptr || object == nullptr) {
        return FALSE;
    }
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) {
        return FALSE;
    }
    // Detach empties the wrapper first, so it can take another object whatever the result.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const {
    return m_hObject == nullptr ? 0 : ::GetObject(m_hObject, size, buffer);
}
