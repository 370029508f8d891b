// CDC: a device context and the drawing calls made through it. A CDC that created its
// device context (CreateCompatibleDC) deletes it; one attached to a handle gives it back.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Bitmap.h"
#include "platform/mfc/Brush.h"
#include "platform/mfc/Font.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }  // NOLINT(google-explicit-constructor)
    BOOL Attach(HDC dc);
    HDC Detach();
    static CDC* FromHandle(HDC dc);

    // A memory device context compatible with `dc` (null: the screen).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // Each returns the object it replaced, as a temporary wrapper.
    CFont* SelectObject(CFont* font);
    CBrush* SelectObject(CBrush* brush);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectStockObject(int object);

    int SetBkMode(int mode);
    COLORREF SetTextColor(COLORREF colour);
    UINT SetTextAlign(UINT align);
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT origin);
    CPoint GetViewportOrg() const;
    int GetDeviceCaps(int index) const;

    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                DWORD operation);
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    BOOL TextOut(int x, int y, LPCSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    void FillRect(LPCRECT rect, CBrush* brush);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);

    HDC m_hDC = nullptr;

protected:
    // Whether the destructor deletes m_hDC (it was made by CreateCompatibleDC).
    bool m_ownsDC = false;
};
