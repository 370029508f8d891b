// What quillmoss-regsvr does: call a library's registration function, or list the
// registry entries that belong to it.
#pragma once

#include <ostream>
#include <string>

#include "regsvr/RegsvrOptions.h"

namespace regsvr {

// Exit statuses of the program.
inline constexpr int kSucceeded = 0;
inline constexpr int kCallFailed = 1;
inline constexpr int kUsage = 2;
inline constexpr int kCannotLoad = 3;

// Loads the library at `options.m_path`, calls DllRegisterServer (DllUnregisterServer with
// m_unregister) and tells the result: a line on `out` on success (none when silent), a
// line on `err` naming the library and what failed otherwise. Returns the exit status.
int CallRegistration(const CRegsvrOptions& options, std::ostream& out, std::ostream& err);

// Prints the registry entries that name the library at `options.m_path` (see
// LibraryEntries.h) on `out`, in .reg form. Returns the exit status.
int ListEntries(const CRegsvrOptions& options, std::ostream& out, std::ostream& err);

}  // namespace regsvr
