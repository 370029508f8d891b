/*
 * Implements module loading on top of dlopen, with a module's load address as its handle. During
 * dlopen a module's static initialisers put its entry and resources into the table under that
 * address; LoadLibraryEx then finds the record, counts the load and attaches the module once.
 * FreeLibrary undoes this in reverse: it detaches at the last counted load, then closes the
 * library. The table is used under the loader lock, while error codes and words are kept per
 * thread.
 */
#include "platform/kernel/Modules.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/ModuleTable.h"

namespace platform::kernel {

std::recursive_mutex& LoaderLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::map<HINSTANCE, CModuleRecord>& ModuleTable() {
    // Never destroyed: modules unregister from static destructors that may run after
    // this library's own.
    static auto* table = new std::map<HINSTANCE, CModuleRecord>;
    return *table;
}

}  // namespace platform::kernel

namespace {

using platform::kernel::LoaderLock;
using platform::kernel::ModuleTable;

thread_local std::string loadError;

void FailLoad(DWORD error, std::string words) {
    SetLastError(error);
    loadError = std::move(words);
}

// The program headers lie inside the program's own image, so their address leads to the program
// even when this code sits in a shared library.
HINSTANCE ProgramModule() {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the system hands the address over as a number
    return platform::ModuleOf(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
}

// A handle is the base address of its module, so a mapped module's handle looks itself up.
bool IsMapped(HINSTANCE module) {
    return platform::ModuleOf(module) == module;
}

}  // namespace

namespace platform {

HINSTANCE ModuleOf(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0) {
        return nullptr;
    }
    return static_cast<HINSTANCE>(info.dli_fbase);
}

void RegisterModuleEntry(const void* anchor, ModuleEntry entry) {
    std::lock_guard lock(LoaderLock());
    ModuleTable()[ModuleOf(anchor)].entry = entry;
}

BOOL AttachLinkedModules() {
    std::lock_guard lock(LoaderLock());
    BOOL all = TRUE;
    for (auto& [module, record] : ModuleTable()) {
        // Modules with a counted load are left to LoadLibraryEx, which attaches them itself or was
        // told not to. One refusal does not stop the others from being attached.
        if (record.entry != nullptr && !record.attached && record.loads == 0) {
            record.attached = record.entry(module, DLL_PROCESS_ATTACH) != FALSE;
            if (!record.attached) {
                all = FALSE;
            }
        }
    }
    return all;
}

// The pointer holds until the next failure on this thread replaces the words.
const char* LastLoadError() {
    return loadError.c_str();
}

}  // namespace platform

DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
    std::string path;
    if (module == nullptr || module == ProgramModule()) {
        char link[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", link, sizeof link);
        if (length <= 0) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        // readlink writes no terminating NUL, so the length it returned bounds the copy.
        path.assign(link, static_cast<std::size_t>(length));
    } else {
        Dl_info info{};
        // The base must equal the handle: an address somewhere inside a module is not accepted as
        // one.
        if (dladdr(module, &info) == 0 || info.dli_fbase != module || info.dli_fname == nullptr) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        char* absolute = realpath(info.dli_fname, nullptr);
        path = absolute != nullptr ? absolute : info.dli_fname;
        std::free(absolute);
    }
    if (size == 0 || buffer == nullptr) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A short buffer gets a cut, terminated path and the call returns `size`: "/a/bc" with size 4
    // gives "/a/" and 4. With size 6 it fits and gives 5.
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
    SetLastError(copied < path.size() ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS);
    return copied < path.size() ? size : static_cast<DWORD>(copied);
}

HMODULE GetModuleHandle(LPCSTR name) {
    if (name != nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return ProgramModule();
}

HMODULE LoadLibrary(LPCSTR path) {
    return LoadLibraryEx(path, nullptr, 0);
}

HMODULE LoadLibraryEx(LPCSTR path, HANDLE /*reserved*/, DWORD flags) {
    if (path == nullptr || *path == '\0') {
        FailLoad(ERROR_INVALID_PARAMETER, "no library named");
        return nullptr;
    }
    std::lock_guard lock(LoaderLock());
    dlerror();
    // The module's static initialisers run in here and may take the loader lock again on this
    // thread to register, so its entry is known only afterwards.
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* words = dlerror();
        // A file that exists but does not load, even for lack of a library it needs, counts as a
        // bad format.
        FailLoad(access(path, F_OK) == 0 ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND,
                 words != nullptr ? words : "cannot be loaded");
        return nullptr;
    }
    link_map* map = nullptr;
    dlinfo(library, RTLD_DI_LINKMAP, &map);
    // The dynamic section lies inside the module, so its address gives the same handle under which
    // the module registered itself.
    HINSTANCE module = platform::ModuleOf(map != nullptr ? map->l_ld : nullptr);
    auto& record = ModuleTable()[module];
    // Loading a module again gives the same dlopen handle, so one field serves all loads, and
    // FreeLibrary calls dlclose once for each.
    record.library = library;
    ++record.loads;
    if ((flags & LOAD_LIBRARY_AS_DATAFILE) == 0 && record.entry != nullptr && !record.attached) {
        // A refusal takes back only this load. The module was never marked attached, so its entry
        // gets no detach call.
        if (record.entry(module, DLL_PROCESS_ATTACH) == FALSE) {
            --record.loads;
            dlclose(library);
            FailLoad(ERROR_DLL_INIT_FAILED, std::string(path) + ": its entry refused to attach");
            return nullptr;
        }
        record.attached = true;
    }
    SetLastError(ERROR_SUCCESS);
    return module;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    std::lock_guard lock(LoaderLock());
    const auto found = ModuleTable().find(module);
    // Handles without a counted load, such as the program's usual one, have no dlopen handle to
    // search.
    if (found == ModuleTable().end() || found->second.loads == 0) {
        FailLoad(ERROR_INVALID_HANDLE, "the module was not loaded with LoadLibrary");
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(found->second.library, name);
    if (symbol == nullptr) {
        FailLoad(ERROR_PROC_NOT_FOUND, std::string("it has no export ") + name);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
    std::lock_guard lock(LoaderLock());
    const auto found = ModuleTable().find(module);
    if (found == ModuleTable().end() || found->second.loads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto& record = found->second;
    void* library = record.library;
    // The entry's code lives in the module, so it must be called before dlclose. Earlier calls
    // only lower the count.
    if (--record.loads == 0) {
        if (record.attached) {
            record.entry(module, DLL_PROCESS_DETACH);
            record.attached = false;
        }
        record.library = nullptr;
    }
    dlclose(library);
    // A module really gone takes its entry with it; its resources left with its statics.
    if (!IsMapped(module)) {
        // A module that stays mapped keeps its record, because its static initialisers would not
        // run again at the next load to register the entry.
        ModuleTable().erase(module);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
