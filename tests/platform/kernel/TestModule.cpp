// A module that tells the test how the loader attaches and detaches it.
#include "platform/kernel/Modules.h"

namespace {

int* attaches = nullptr;
int* detaches = nullptr;

BOOL Entry(HINSTANCE /*instance*/, DWORD reason) {
    int* count = reason == DLL_PROCESS_ATTACH ? attaches : detaches;
    if (count != nullptr) {
        ++*count;
    }
    return TRUE;
}

const bool registered = (platform::RegisterModuleEntry(&attaches, Entry), true);

}  // namespace

// The counts live in the test, so that they outlive the module.
extern "C" void TestModuleCountInto(int* attachCount, int* detachCount) {
    attaches = attachCount;
    detaches = detachCount;
}
