// Starting a host program as a child process, without a shell in between.
#pragma once

#include <sys/types.h>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Starts `program` with `arguments` after its own name, in `directory` (ours when
// empty), with `signalMask` blocked. With `hidden`, its standard streams are /dev/null,
// but for standard output when `output` names a file: then it goes there (created, or
// emptied first). The child leads a process group of its own, so that it can be stopped
// together with what it starts. Returns 0 and sets `pid` on success, otherwise the errno
// value of the failure.
int SpawnProgram(const std::filesystem::path& program, std::vector<std::string> arguments,
                 const std::filesystem::path& directory, bool hidden, const sigset_t& signalMask,
                 pid_t& pid, const std::filesystem::path& output = {});

}  // namespace platform
