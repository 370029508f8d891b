/*
 * Subclasses a dialog's control into a member window unless that member already has one.
 */
#include "platform/mfc/DataExchange.h"

#include "platform/mfc/Wnd.h"
#include "platform/user/Dialogs.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd != nullptr) {
        return;
    }
    control.SubclassWindow(::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id));
}
