#include "platform/mfc/Bitmap.h"

#include "platform/kernel/Resources.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/ModuleState.h"
#include "platform/mfc/Temporaries.h"

BOOL CBitmap::LoadBitmap(UINT id) {
    if (m_hObject != nullptr) {
        return FALSE;  // making one first would leave it to nobody
    }
    return Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(id))));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    if (m_hObject != nullptr) {
        return FALSE;  // making one first would leave it to nobody
    }
    return Attach(::CreateCompatibleBitmap(dc->GetSafeHdc(), width, height));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    return GetObject(sizeof(BITMAP), bitmap);
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
    return platform::TemporaryFor<CBitmap>(static_cast<HGDIOBJ>(bitmap));
}
