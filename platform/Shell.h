// The shell's execute operation, as the analysis run starts the renderer with it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ChildProcess.h"

namespace platform {

using HWND = void*;
using HINSTANCE = std::intptr_t;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

// Results below 33 are failures, as the shell reports them.
constexpr HINSTANCE SE_ERR_FNF = 2;  // program not found
constexpr HINSTANCE SE_ERR_PNF = 3;  // directory not found
constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;
constexpr HINSTANCE SE_ERR_NOASSOC = 31;  // verb not supported

// Starts `file` as a separate process and does not wait for it.
// - `verb` is "open" or null; any other verb fails with SE_ERR_NOASSOC.
// - `file` is searched on PATH; a name ending in ".exe" that is not found falls back to
//   the name without it. A name with a directory part is a path, mapped by the drive map.
// - `parameters` is split into arguments by the Windows command-line rules; arguments
//   that are Windows paths (drive-absolute or rooted) become host paths, rooted ones
//   resolved against the drive of `directory`.
// - `directory` (a Windows path, may be null for the current one) becomes the child's
//   working directory.
// - SW_HIDE: the child's standard streams go to /dev/null.
// - The child leads a process group of its own, guarded when the front end asked for
//   that (ChildGroups.h).
// Returns a value above 32 on success, otherwise an SE_ERR_ code, with the thread's last
// error set. The finished child is reaped without anyone waiting for it.
HINSTANCE ShellExecute(HWND owner, const char* verb, const char* file, const char* parameters,
                       const char* directory, int showCommand);

// A front end that wants no program started (a run without its picture) turns this off;
// ShellExecute then starts nothing and fails with SE_ERR_ACCESSDENIED. On by default.
void AllowShellExecute(bool allowed);

// The thread's last error code, as set by the last failing call.
std::uint32_t GetLastError();

// What the most recent ShellExecute of this process did, for a front end that wants to
// wait for the program it started or tell the user why it did not start.
struct ShellLaunch {
    std::string program;                     // the host program, or the name asked for
    std::shared_ptr<CChildProcess> process;  // null when the start failed
    std::string failure;                     // why the start failed; empty on success
};
std::optional<ShellLaunch> LastShellLaunch();

}  // namespace platform
