// Starting a host program as a child process, without a shell in between.
#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Starts `program` with `arguments` after its own name, in `directory` (ours when
// empty). With `hidden`, its standard streams are /dev/null. Returns 0 and sets `pid`
// on success, otherwise the errno value of the failure.
int SpawnProgram(const std::filesystem::path& program, std::vector<std::string> arguments,
                 const std::filesystem::path& directory, bool hidden, pid_t& pid);

}  // namespace platform
