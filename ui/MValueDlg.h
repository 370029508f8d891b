// CMValueDlg: the result dialog. Shows the cyclomatic complexity value, large and centred,
// in red when it is above 10 and in black otherwise.
#pragma once

#include "platform/mfc/Dialog.h"
#include "ui/Label.h"

class CMValueDlg : public CDialog {
public:
    explicit CMValueDlg(CWnd* parent = nullptr);
    ~CMValueDlg() override;
    CMValueDlg(const CMValueDlg&) = delete;
    CMValueDlg& operator=(const CMValueDlg&) = delete;

    // Read in OnInitDialog: call it before DoModal.
    void SetValue(int value);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    CLabel m_label;
    int m_value;
};
