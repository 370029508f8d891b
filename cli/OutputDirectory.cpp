#include "cli/OutputDirectory.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace cli {

std::string CheckOutputDirectory(const std::filesystem::path& directory) {
    const std::string name = "--out '" + directory.string() + "': ";
    struct stat status {};
    if (stat(directory.c_str(), &status) != 0) {
        return name + std::generic_category().message(errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return name + "not a directory";
    }
    // Asking instead of trying keeps the directory untouched when the run goes no further.
    if (access(directory.c_str(), W_OK | X_OK) != 0) {
        return name + "cannot be written: " + std::generic_category().message(errno);
    }
    return "";
}

}  // namespace cli
