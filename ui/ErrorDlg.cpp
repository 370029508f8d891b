/*
 * Binds the dialog to its template, with no message handlers of its own.
 */
#include "ui/ErrorDlg.h"

#include "ui/ResourceIds.h"

BEGIN_MESSAGE_MAP(CErrorDlg, CDialog)
END_MESSAGE_MAP()

CErrorDlg::CErrorDlg(CWnd* parent) : CDialog(IDD_ERROR_DIALOG, parent) {}

void CErrorDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
}
