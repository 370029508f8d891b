#include "platform/ProgramSearch.h"

#include <unistd.h>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/Drives.h"
#include "platform/PathSyntax.h"

namespace platform {
namespace {

// What a shell searches when PATH is not set at all.
constexpr std::string_view kDefaultSearchPath = "/bin:/usr/bin";
constexpr std::string_view kExe = ".exe";

bool NamesAPath(std::string_view file) {
    return StartsWithDrive(file) || file.find_first_of("\\/") != std::string_view::npos;
}

bool EndsWithExe(std::string_view file) {
    return file.size() > kExe.size() &&
           EqualsIgnoringCase(file.substr(file.size() - kExe.size()), kExe);
}

// Absolute, because the child changes directory before the program is executed.
std::optional<std::filesystem::path> IfExecutable(const std::filesystem::path& candidate) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error) ||
        access(candidate.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    std::filesystem::path absolute = std::filesystem::absolute(candidate, error);
    return error ? candidate : absolute;
}

// The names to try for `file`, in order: a name ending in ".exe" falls back to the name
// without it.
std::vector<std::string_view> Candidates(std::string_view file) {
    if (EndsWithExe(file)) {
        return {file, file.substr(0, file.size() - kExe.size())};
    }
    return {file};
}

// Directory by directory, every candidate in each: the first directory that holds one
// wins, as it would for the bare name alone.
std::optional<std::filesystem::path> SearchPath(const std::vector<std::string_view>& names) {
    const char* variable = std::getenv("PATH");
    std::string_view entries = variable != nullptr ? variable : kDefaultSearchPath;
    while (true) {
        const std::size_t colon = entries.find(':');
        const std::string_view entry = entries.substr(0, colon);
        // An empty entry stands for the working directory.
        const std::filesystem::path directory(entry.empty() ? "." : entry);
        for (const std::string_view name : names) {
            if (std::optional<std::filesystem::path> found = IfExecutable(directory / name)) {
                return found;
            }
        }
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        entries.remove_prefix(colon + 1);
    }
}

std::optional<std::filesystem::path> FindAsPath(const std::vector<std::string_view>& names) {
    for (const std::string_view name : names) {
        if (const std::optional<std::filesystem::path> hostPath = HostPath(name)) {
            if (std::optional<std::filesystem::path> found = IfExecutable(*hostPath)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> FindProgram(std::string_view file) {
    if (file.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string_view> names = Candidates(file);
    return NamesAPath(file) ? FindAsPath(names) : SearchPath(names);
}

std::string DescribeMissingProgram(std::string_view file) {
    if (file.empty()) {
        return "no program was named";
    }
    return std::string(file) +
           (NamesAPath(file) ? " is not an executable file" : " was not found on PATH");
}

}  // namespace platform
