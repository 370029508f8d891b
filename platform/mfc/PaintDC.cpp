/*
 * Brackets painting between BeginPaint and EndPaint for the wrapper's lifetime.
 */
#include "platform/mfc/PaintDC.h"

#include "platform/mfc/Wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->GetSafeHwnd()) {
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}
