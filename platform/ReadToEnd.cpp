#include "platform/ReadToEnd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;

// How much to make room for at first: a regular file's size and one byte more, so that
// its end is seen by the read after the one that fills it; a chunk for pipes and the like.
std::size_t FirstRoom(int descriptor, std::size_t limit) {
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        return std::min(static_cast<std::size_t>(status.st_size), limit) + 1;
    }
    return kChunk;
}

}  // namespace

bool ReadToEnd(int descriptor, std::string& bytes, std::size_t limit) {
    // Read into the string itself: copying from a buffer, and growing the string by
    // appends, moved every byte several times.
    std::size_t filled = bytes.size();
    bytes.resize(filled + FirstRoom(descriptor, limit));
    while (filled <= limit) {
        if (filled == bytes.size()) {
            bytes.resize(filled + std::max(filled, kChunk));
        }
        const ssize_t count = read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            bytes.resize(filled);
            errno = error;
            return false;
        }
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return true;
}

int ReadFileToEnd(const std::string& path, std::string& bytes, std::size_t limit) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    const int error = ReadToEnd(descriptor, bytes, limit) ? 0 : errno;
    close(descriptor);
    return error;
}

}  // namespace platform
