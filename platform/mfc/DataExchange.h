// Data exchange between a dialog's controls and its members: DoDataExchange lists the
// pairs, UpdateData runs it in one direction.
#pragma once

#include "platform/kernel/Types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;  // TRUE: from the controls into the members
    CWnd* m_pDlgWnd;
};

// Binds `control` to the dialog's control `id` by subclassing it, the first time only;
// a missing control leaves `control` unbound.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
