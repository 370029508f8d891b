/*
 * Keeps descriptors of large files open while their names are dropped, then passes them all to one
 * grandchild when the object ends.
 */
#include "platform/ReplacedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Grandchild.h"

namespace platform {

void CReplacedFiles::Hold(const std::filesystem::path& target) {
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a FIFO of that name from stalling
    // the open.
    const int descriptor = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1 ||
        status.st_size < kFreeOffThePathBytes) {
        close(descriptor);
        return;
    }
    m_held.push_back(descriptor);
}

CReplacedFiles::~CReplacedFiles() {
    if (!m_held.empty()) {
        // The grandchild's last close frees them; here, when it cannot be started.
        RunInGrandchild(m_held, [] {});
    }
}

}  // namespace platform
