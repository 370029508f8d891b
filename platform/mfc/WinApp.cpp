/*
 * Enters the application object in its module's state while it lives; the default start-up and
 * shut-down hooks only report success.
 */
#include "platform/mfc/WinApp.h"

CWinApp::CWinApp(LPCSTR name, AFX_MODULE_STATE* state)
    : m_hInstance(state->m_hCurrentInstanceHandle), m_pszAppName(name), m_pModuleState(state) {
    state->m_pCurrentWinApp = this;
    state->m_lpszCurrentAppName = name;
}

CWinApp::~CWinApp() {
    // A later object may have taken the entry over; then it must stay.
    if (m_pModuleState->m_pCurrentWinApp == this) {
        m_pModuleState->m_pCurrentWinApp = nullptr;
        m_pModuleState->m_lpszCurrentAppName = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}
