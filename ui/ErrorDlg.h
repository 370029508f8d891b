// CErrorDlg: tells the user that no source file is open; the template's text and picture
// as they are.
#pragma once

#include "platform/mfc/Dialog.h"

class CErrorDlg : public CDialog {
public:
    explicit CErrorDlg(CWnd* parent = nullptr);
    ~CErrorDlg() override = default;
    CErrorDlg(const CErrorDlg&) = delete;
    CErrorDlg& operator=(const CErrorDlg&) = delete;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    DECLARE_MESSAGE_MAP()
};
