// CDialog: a modal dialog on a template of the current module's resources. DoModal
// creates the dialog and its controls, binds the object to it, calls OnInitDialog (which
// runs the data exchange) and runs the modal loop until EndDialog.
#pragma once

#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Wnd.h"
#include "platform/user/Dialogs.h"

class CDialog : public CWnd {
public:
    CDialog(UINT templateId, CWnd* parent);
    ~CDialog() override = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // The EndDialog result; -1 when the template is missing from AfxGetResourceHandle()
    // or the dialog could not be made or run.
    virtual INT_PTR DoModal();
    void EndDialog(int result);
    // Runs DoDataExchange; TRUE.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    // IDOK and IDCANCEL end the dialog through OnOK and OnCancel.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

private:
    static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};
