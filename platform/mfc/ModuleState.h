// The module state: which module's instance and resources the framework uses right now.
// Each module (the program, or a shared library such as the add-in) has its own state,
// kept by the small static piece quillmoss_platform_mfc_module that the module links;
// the thread's current state is switched to it on every call that enters the module
// from outside, so that resources come from the module that owns them.
#pragma once

#include "platform/kernel/Types.h"

class CWinApp;

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    CWinApp* m_pCurrentWinApp = nullptr;
    LPCSTR m_lpszCurrentAppName = nullptr;
    // Objects of the module that keep it loaded (AfxOleLockApp); AfxDllCanUnloadNow
    // tests it.
    LONG m_nObjectCount = 0;
};

// The state of the module whose code calls it. Defined by the per-module static piece
// with hidden visibility, so that each module binds to its own copy.
__attribute__((visibility("hidden"))) AFX_MODULE_STATE* AfxGetStaticModuleState();

// The thread's current state; the program's own state when nothing has been switched.
AFX_MODULE_STATE* AfxGetModuleState();
// The program's state, which carries the program's instance and resources.
AFX_MODULE_STATE* AfxGetAppModuleState();
// Makes `state` the thread's current one and returns the one it replaces.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

// A scoped switch of the thread's current module state, undone on every path out of the
// scope.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevModuleState;
};
#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 afxManagedState(state)

// Of the current module state.
HINSTANCE AfxGetResourceHandle();
HINSTANCE AfxGetInstanceHandle();
void AfxSetResourceHandle(HINSTANCE resources);
CWinApp* AfxGetApp();

// The lock count of the current module state.
void AfxOleLockApp();
void AfxOleUnlockApp();

// 0 (S_OK) when the current module holds no objects, else 1 (S_FALSE): the HRESULT
// values of the COM layer, which this layer does not include.
LONG AfxDllCanUnloadNow();

namespace platform {

// What the per-module entry does when the loader attaches or detaches a module with
// `state`: runs the module's CWinApp::InitInstance on DLL_PROCESS_ATTACH (its result is
// the entry's) and ExitInstance on DLL_PROCESS_DETACH, each with `state` current. A
// module without an application object attaches with TRUE.
BOOL RunModuleApp(AFX_MODULE_STATE* state, DWORD reason);

}  // namespace platform
