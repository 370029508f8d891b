#include "platform/mfc/Static.h"

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): STM_SETIMAGE answers a handle
    return reinterpret_cast<HBITMAP>(
        SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): STM_GETIMAGE answers a handle
    return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}
