/*
 * Keeps, for each thread, a pointer to the module state that the resource, instance, application
 * and lock-count calls use. A null pointer stands for the program's own state, which is built on
 * first use. AFX_MAINTAIN_STATE2 switches the pointer for a scope, and RunModuleApp relies on that
 * to start or stop a module's application object under the module's own state.
 */
#include "platform/mfc/ModuleState.h"

#include "platform/kernel/Interlocked.h"
#include "platform/kernel/Modules.h"
#include "platform/mfc/WinApp.h"

namespace {

// The program's state: its instance and resources are the program's own.
AFX_MODULE_STATE& ProgramState() {
    static AFX_MODULE_STATE state = [] {
        AFX_MODULE_STATE made;
        made.m_hCurrentInstanceHandle = GetModuleHandle(nullptr);
        made.m_hCurrentResourceHandle = made.m_hCurrentInstanceHandle;
        return made;
    }();
    return state;
}

thread_local AFX_MODULE_STATE* currentState = nullptr;

}  // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() {
    return &ProgramState();
}

AFX_MODULE_STATE* AfxGetModuleState() {
    return currentState != nullptr ? currentState : &ProgramState();
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
    // Read through AfxGetModuleState, so the result is never null: on a thread that has not
    // switched it is the program's state, and setting that back has the same effect as the null it
    // replaces.
    AFX_MODULE_STATE* previous = AfxGetModuleState();
    currentState = state;
    return previous;
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state)
    : m_pPrevModuleState(AfxSetModuleState(state)) {}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    AfxSetModuleState(m_pPrevModuleState);
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

void AfxSetResourceHandle(HINSTANCE resources) {
    AfxGetModuleState()->m_hCurrentResourceHandle = resources;
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState()->m_pCurrentWinApp;
}

void AfxOleLockApp() {
    // Threads can share one state, so the count is changed atomically.
    InterlockedIncrement(&AfxGetModuleState()->m_nObjectCount);
}

void AfxOleUnlockApp() {
    InterlockedDecrement(&AfxGetModuleState()->m_nObjectCount);
}

LONG AfxDllCanUnloadNow() {
    return AfxGetModuleState()->m_nObjectCount == 0 ? 0 : 1;
}

namespace platform {

BOOL RunModuleApp(AFX_MODULE_STATE* state, DWORD reason) {
    AFX_MANAGE_STATE(state);
    CWinApp* app = state->m_pCurrentWinApp;
    if (app == nullptr) {
        return TRUE;
    }
    if (reason == DLL_PROCESS_ATTACH) {
        return app->InitInstance();
    }
    if (reason == DLL_PROCESS_DETACH) {
        app->ExitInstance();
    }
    return TRUE;
}

}  // namespace platform
