/*
 * Takes a number before the dialog opens, then writes it into a subclassed static control as the
 * dialog initialises, choosing size and colour there.
 */
#include "ui/MValueDlg.h"

#include "ui/ResourceIds.h"

namespace {

// Above this the value is shown in red: a function worth splitting.
constexpr int kHighComplexity = 10;
constexpr int kValuePoints = 20;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

BEGIN_MESSAGE_MAP(CMValueDlg, CDialog)
END_MESSAGE_MAP()

CMValueDlg::CMValueDlg(CWnd* parent) : CDialog(IDD_MVALUE_DIALOG, parent), m_value(0) {}

CMValueDlg::~CMValueDlg() = default;

void CMValueDlg::SetValue(int value) {
    m_value = value;
}

void CMValueDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_VALUE, m_label);
}

BOOL CMValueDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_label; before that, SetText would drop
    // the text.
    CDialog::OnInitDialog();
    CString text;
    text.Format("%3d", m_value);
    m_label.SetText(text);
    m_label.SetFontSize(kValuePoints);
    // The comparison is strict: 10 stays black, 11 turns red.
    m_label.SetTextColor(m_value > kHighComplexity ? kRed : kBlack);
    return TRUE;
}
