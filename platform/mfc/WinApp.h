// The application object: one global instance per module that wants start-up and
// shut-down code. It binds itself to the state of the module whose code constructs it,
// and the module's entry runs InitInstance on attach and ExitInstance on detach.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/mfc/ModuleState.h"

class CWinApp {
public:
    // Inline, so that it is compiled into the module that defines the application object
    // and names that module's state (which also links the module's entry in).
    explicit CWinApp(LPCSTR name = nullptr) : CWinApp(name, AfxGetStaticModuleState()) {}
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // TRUE: the module stays attached.
    virtual BOOL InitInstance();
    // The module's exit code; 0.
    virtual int ExitInstance();

    HINSTANCE m_hInstance = nullptr;
    LPCSTR m_pszAppName = nullptr;

protected:
    CWinApp(LPCSTR name, AFX_MODULE_STATE* state);

private:
    AFX_MODULE_STATE* m_pModuleState;
};
