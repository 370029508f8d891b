// The per-module piece: linked statically into every module (the program, a shared
// library) that uses the framework, so that each has a state of its own and an entry
// that runs its application object.
#include "platform/kernel/Modules.h"
#include "platform/mfc/ModuleState.h"

namespace {

// Lives in the module that links this file, so its address names that module.
const char anchor = 0;

AFX_MODULE_STATE& ThisModuleState() {
    static AFX_MODULE_STATE state = [] {
        AFX_MODULE_STATE made;
        made.m_hCurrentInstanceHandle = platform::ModuleOf(&anchor);
        made.m_hCurrentResourceHandle = made.m_hCurrentInstanceHandle;
        return made;
    }();
    return state;
}

BOOL ThisModuleEntry(HINSTANCE /*instance*/, DWORD reason) {
    return platform::RunModuleApp(&ThisModuleState(), reason);
}

const bool registered = [] {
    platform::RegisterModuleEntry(&anchor, &ThisModuleEntry);
    return true;
}();

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    static_cast<void>(registered);
    return &ThisModuleState();
}
