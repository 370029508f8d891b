// Finding the host program that the shell's execute operation is asked to start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The absolute host path of `file`: a name without directory part is searched for as
// an executable regular file in each PATH entry in turn (an empty entry is the working
// directory; PATH unset is "/bin:/usr/bin"); a name with one is a Windows path, mapped
// by the drive map. A name ending in ".exe" falls back to the name without it: on PATH
// both are tried in each directory before the next, so the first directory holding
// either wins. Nothing when no executable is found.
std::optional<std::filesystem::path> FindProgram(std::string_view file);

// Why FindProgram(`file`) found nothing, in a phrase for the user.
std::string DescribeMissingProgram(std::string_view file);

}  // namespace platform
