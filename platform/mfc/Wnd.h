// CWnd: a C++ object bound to a window handle. Binding a window (Attach, SubclassWindow)
// enters it in the process's handle map; subclassing also routes the window's messages
// through the object's message map, with the window's original procedure behind it.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/mfc/DC.h"
#include "platform/mfc/Font.h"
#include "platform/mfc/MessageMap.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/Timers.h"
#include "platform/user/Window.h"

class CWnd {
public:
    CWnd() = default;
    // Gives a subclassed window its original procedure back; the window itself stays.
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }  // NOLINT(google-explicit-constructor)

    // The bound object of `hwnd`, or a temporary one that lives until the outermost
    // message dispatch returns; null for a null handle.
    static CWnd* FromHandle(HWND hwnd);
    // The bound object only; null when there is none.
    static CWnd* FromHandlePermanent(HWND hwnd);

    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Binds the object to an existing window and routes its messages through the
    // object's map: PreSubclassWindow runs once the window is bound, before the first
    // message arrives.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();

    // Every message of a subclassed window comes here.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The original handling of the message being handled now.
    LRESULT Default();

    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetWindowText(LPCSTR text);
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(POINT* point) const;
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Remove, then add; with `flags` (SWP_DRAWFRAME) the frame is worked out and drawn
    // again. FALSE when the style did not change.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    BOOL RedrawWindow(LPCRECT rect = nullptr, void* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    CFont* GetFont() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    BOOL ShowWindow(int command);
    BOOL DestroyWindow();

    HWND m_hWnd = nullptr;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Looks the message up in the maps; FALSE when no entry handled it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // WM_COMMAND; FALSE when not handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // After the window's last message (WM_NCDESTROY), once it is unbound.
    virtual void PostNcDestroy();

    // The handlers that message map entries name; each hands the message to Default.
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnSysColorChange();
    BOOL OnEraseBkgnd(CDC* dc);

    WNDPROC m_pfnSuper = nullptr;

private:
    friend LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The window procedure of every subclassed window: finds the bound object and calls its
// WindowProc. No exception leaves it.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
