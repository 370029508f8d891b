/*
 * Writes a byte string to a descriptor, or to a file it first creates or empties, and reports
 * failure as an error number or its text.
 */
#include "platform/NewFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {

int WriteAll(int descriptor, std::string_view bytes) {
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count == 0 || errno != EINTR) {
            // A write that takes nothing sets no errno, so EIO ends the loop instead of retrying
            // forever.
            return count == 0 ? EIO : errno;
        }
    }
    return 0;
}

std::string WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    int error = WriteAll(descriptor, bytes);
    // Some file systems report a failed write only at close; an earlier write error still wins.
    if (close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace platform
