/*
 * Makes sure DIR can be written to and keeps other runs out of it. CheckOutputDirectory asks and
 * changes nothing; CDirectoryLock then holds an exclusive flock on the directory until it is
 * destroyed. The lock is advisory and binds just those who also take it.
 */
#include "cli/OutputDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace cli {

std::string CheckOutputDirectory(const std::filesystem::path& directory) {
    const std::string name = "--out '" + directory.string() + "': ";
    struct stat status {};
    // stat follows links, so a link to a directory passes.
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

CDirectoryLock::~CDirectoryLock() {
    // Closing gives up the lock; an Acquire that failed after opening also leaves its descriptor
    // to be closed here.
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
}

std::string CDirectoryLock::Acquire(const std::filesystem::path& directory,
                                    const std::function<void()>& waiting) {
    const std::string name = "--out '" + directory.string() + "': ";
    // Close-on-exec: a renderer that outlived us must not hold the next run back.
    m_descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_descriptor < 0) {
        return name + "cannot be opened: " + std::generic_category().message(errno);
    }
    // First tried without blocking, so that `waiting` is called just when another holder makes
    // this run wait.
    if (flock(m_descriptor, LOCK_EX | LOCK_NB) == 0) {
        return "";
    }
    if (errno != EWOULDBLOCK) {
        return name + "cannot be locked: " + std::generic_category().message(errno);
    }
    waiting();
    while (flock(m_descriptor, LOCK_EX) != 0) {
        // A handled signal can interrupt the wait; the lock is then asked for again.
        if (errno != EINTR) {
            return name + "cannot be locked: " + std::generic_category().message(errno);
        }
    }
    return "";
}

}  // namespace cli
