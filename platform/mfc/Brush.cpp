/*
 * Creates solid brushes through GDI and hands each one to the base class, which owns it; handles
 * that come from elsewhere get temporary wrappers instead.
 */
#include "platform/mfc/Brush.h"

#include "platform/mfc/Temporaries.h"

CBrush::CBrush(COLORREF colour) {
    CreateSolidBrush(colour);
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    if (m_hObject != nullptr) {
        return FALSE;  // making one first would leave it to nobody
    }
    return Attach(::CreateSolidBrush(colour));
}

int CBrush::GetLogBrush(LOGBRUSH* brush) const {
    return GetObject(sizeof(LOGBRUSH), brush);
}

CBrush* CBrush::FromHandle(HBRUSH brush) {
    return platform::TemporaryFor<CBrush>(static_cast<HGDIOBJ>(brush));
}
