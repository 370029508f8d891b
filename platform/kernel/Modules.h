// Modules: the program and the shared libraries it loads, each known by a handle (its
// load address) and each with the resources that were compiled into it. A module may
// register an entry point that the loader calls once it is fully loaded and before it is
// closed, as the platform's loader calls a library's entry point.
#pragma once

#include "platform/kernel/Errors.h"
#include "platform/kernel/Types.h"

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

using ModuleEntry = BOOL (*)(HINSTANCE instance, DWORD reason);

namespace platform {

// The module whose code holds `address` (a function or object of that module).
HINSTANCE ModuleOf(const void* address);

// Called from a static initialiser of a module: `entry` is called with
// DLL_PROCESS_ATTACH when LoadLibrary has loaded the module (or, for the program and the
// libraries it was linked with, by AttachLinkedModules), and with DLL_PROCESS_DETACH
// before FreeLibrary closes it.
void RegisterModuleEntry(const void* anchor, ModuleEntry entry);

// Attaches the modules loaded with the program itself; a program that has module entries
// calls it first thing in main. Returns FALSE when an entry refused (returned FALSE).
BOOL AttachLinkedModules();

}  // namespace platform

// The file the module was loaded from, as an absolute path; 0 when `module` is no module
// (GetLastError tells why). Null means the program.
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
HMODULE GetModuleHandle(LPCSTR name);  // only null: the program

// Loads a shared library by path (dlopen) and attaches it; null when it cannot be loaded
// or its entry refused (GetLastError gives the code, platform::LastLoadError the words).
// Each LoadLibrary is matched by one FreeLibrary; the entry is called by the first load
// that is not a data-file load, and before the last FreeLibrary closes the module.
HMODULE LoadLibrary(LPCSTR path);

// With LOAD_LIBRARY_AS_DATAFILE the module is loaded for its resources only: its entry is
// not called (its static initialisers run, as loading any shared library runs them).
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x2;
HMODULE LoadLibraryEx(LPCSTR path, HANDLE reserved, DWORD flags);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

namespace platform {
// The loader's own words for the last failed LoadLibrary or GetProcAddress on this thread.
const char* LastLoadError();
}  // namespace platform
