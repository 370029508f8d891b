/*
 * Wraps a device context handle and forwards drawing calls to GDI. m_ownsDC separates contexts
 * made by CreateCompatibleDC, which the destructor deletes, from attached ones, which it leaves
 * alone. The SelectObject calls wrap the handle that was replaced in a temporary object, so that a
 * caller can select it back before its own object goes.
 */
#include "platform/mfc/DC.h"

#include "platform/mfc/Temporaries.h"

CDC::~CDC() {
    if (m_ownsDC) {
        DeleteDC();
    }
}

BOOL CDC::Attach(HDC dc) {
    // Refuses to replace a held handle, which would otherwise be lost without being deleted.
    if (m_hDC != nullptr || dc == nullptr) {
        return FALSE;
    }
    m_hDC = dc;
    m_ownsDC = false;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    m_ownsDC = false;
    return dc;
}

CDC* CDC::FromHandle(HDC dc) {
    return platform::TemporaryFor<CDC>(dc);
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC != nullptr) {
        return FALSE;
    }
    // Null, whether from a null `dc` or from a wrapper with no handle, asks GDI for a context
    // compatible with the screen.
    m_hDC = ::CreateCompatibleDC(dc != nullptr ? dc->m_hDC : nullptr);
    m_ownsDC = m_hDC != nullptr;
    return m_hDC != nullptr ? TRUE : FALSE;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr) {
        return FALSE;
    }
    // Detach clears the handle and the ownership flag before the call, so the destructor cannot
    // delete the context a second time. Ownership is not checked here: an attached context is
    // deleted too.
    return ::DeleteDC(Detach());
}

CFont* CDC::SelectObject(CFont* font) {
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->GetSafeHandle())));
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->GetSafeHandle())));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return CBitmap::FromHandle(
        static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->GetSafeHandle())));
}

CGdiObject* CDC::SelectStockObject(int object) {
    // The object replaced may be of any kind, so it comes back in the plain base wrapper.
    return platform::TemporaryFor<CGdiObject>(::SelectObject(m_hDC, ::GetStockObject(object)));
}

int CDC::SetBkMode(int mode) {
    return ::SetBkMode(m_hDC, mode);
}

COLORREF CDC::SetTextColor(COLORREF colour) {
    return ::SetTextColor(m_hDC, colour);
}

UINT CDC::SetTextAlign(UINT align) {
    return ::SetTextAlign(m_hDC, align);
}

CPoint CDC::SetViewportOrg(int x, int y) {
    POINT previous{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::SetViewportOrg(POINT origin) {
    return SetViewportOrg(origin.x, origin.y);
}

CPoint CDC::GetViewportOrg() const {
    POINT origin{0, 0};
    ::GetViewportOrgEx(m_hDC, &origin);
    return origin;
}

int CDC::GetDeviceCaps(int index) const {
    return ::GetDeviceCaps(m_hDC, index);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                 DWORD operation) {
    return ::BitBlt(m_hDC, x, y, width, height, source->m_hDC, sourceX, sourceY, operation);
}

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
    return ::DrawText(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text, text.GetLength(), rect, format);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) {
    return ::TextOut(m_hDC, x, y, text, count);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    return TextOut(x, y, text, text.GetLength());
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->GetSafeHandle()));
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    return ::Rectangle(m_hDC, left, top, right, bottom);
}

BOOL CDC::Rectangle(LPCRECT rect) {
    return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
}
