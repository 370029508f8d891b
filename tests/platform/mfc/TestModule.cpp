// A module with an application object of its own, loaded by ModuleStateTest.
#include <cstring>

#include "platform/mfc/ModuleState.h"
#include "platform/mfc/String.h"
#include "platform/mfc/WinApp.h"

namespace {

int* exitCounter = nullptr;
int initCount = 0;

class CTestModuleApp : public CWinApp {
public:
    BOOL InitInstance() override {
        ++initCount;
        return CWinApp::InitInstance();
    }
    int ExitInstance() override {
        if (exitCounter != nullptr) {
            ++*exitCounter;
        }
        return CWinApp::ExitInstance();
    }
};

CTestModuleApp theApp;

}  // namespace

extern "C" int InitCount() {
    return initCount;
}

extern "C" void CountExits(int* counter) {
    exitCounter = counter;
}

// String 1 as the module's own code loads it, with its state switched in.
extern "C" void LoadModuleString(char* buffer, int size) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CString text;
    text.LoadString(1);
    std::strncpy(buffer, text, static_cast<std::size_t>(size - 1));
    buffer[size - 1] = '\0';
}

extern "C" HINSTANCE ModuleAppInstance() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetApp()->m_hInstance;
}
