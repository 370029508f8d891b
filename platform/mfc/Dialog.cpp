/*
 * Runs a modal dialog and ties its window to a C++ object. DoModal passes `this` through the
 * dialog manager to DialogProc, which subclasses the window on WM_INITDIALOG and then calls
 * OnInitDialog. The data exchange runs once there, towards the controls, and again in the other
 * direction in OnOK; OnCancel ends the dialog without it.
 */
#include "platform/mfc/Dialog.h"

#include "platform/kernel/Resources.h"
#include "platform/mfc/ModuleState.h"
#include "platform/mfc/Temporaries.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal() {
    HINSTANCE resources = AfxGetResourceHandle();
    LPCSTR name = MAKEINTRESOURCE(static_cast<WORD>(m_nIDHelp));
    if (::FindResource(resources, name, RT_DIALOG) == nullptr) {
        return -1;
    }
    HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    const INT_PTR result = ::DialogBoxParam(resources, name, owner, &CDialog::DialogProc,
                                            reinterpret_cast<LPARAM>(this));
    // The loop is over: what it left of temporary wrappers goes now.
    platform::DeleteTemporaries();
    return result;
}

INT_PTR CDialog::DialogProc(HWND dialog, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): DoModal passed the object
    auto* self = reinterpret_cast<CDialog*>(lParam);
    // Must come before OnInitDialog, whose data exchange looks controls up through m_hWnd.
    if (self->SubclassWindow(dialog) == FALSE) {
        return TRUE;
    }
    try {
        return self->OnInitDialog();
    } catch (...) {
        // No exception unwinds through the platform's dialog manager.
        return TRUE;
    }
}

void CDialog::EndDialog(int result) {
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // The members are filled before the dialog is told to end, while its controls still exist.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange* /*dx*/) {}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    // The low word holds the command or control id; the notification code in the high word is
    // ignored.
    switch (LOWORD(wParam)) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            return FALSE;
    }
}
