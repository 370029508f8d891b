// What the kernel knows of each module: how LoadLibrary loaded it, its entry point, and
// its resource tables. Internal to the kernel; one table per process.
#pragma once

#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "platform/kernel/Modules.h"
#include "platform/kernel/ResourceTable.h"

namespace platform::kernel {

struct CModuleRecord {
    void* library = nullptr;  // the dlopen handle, while LoadLibrary references it
    int loads = 0;            // LoadLibrary calls not yet matched by FreeLibrary
    ModuleEntry entry = nullptr;
    bool attached = false;
    std::vector<std::span<const CResourceEntry>> resources;
};

// The loader lock: held over loading, attaching and lookups. It is recursive because a
// module's entry, called under it, looks up its own resources.
std::recursive_mutex& LoaderLock();

// Every module the kernel has heard of, by handle. Call with the loader lock held.
std::map<HINSTANCE, CModuleRecord>& ModuleTable();

}  // namespace platform::kernel
