#include "cli/PictureCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace cli {
namespace {

constexpr unsigned char kSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// The last chunk of every PNG: no data, type IEND, and the CRC of that type.
constexpr unsigned char kEnd[] = {0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
                                  0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Whether the `size` bytes of `descriptor` at `offset` are `expected`.
bool Holds(int descriptor, off_t offset, const unsigned char* expected, std::size_t size) {
    unsigned char bytes[sizeof kEnd];
    return pread(descriptor, bytes, size, offset) == static_cast<ssize_t>(size) &&
           std::memcmp(bytes, expected, size) == 0;
}

std::string CheckOpen(int descriptor, const std::string& program) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return "graph.png cannot be checked: " + std::generic_category().message(errno);
    }
    if (status.st_size == 0) {
        return program + " exited with status 0 but left graph.png empty";
    }
    if (!Holds(descriptor, 0, kSignature, sizeof kSignature)) {
        return program + " wrote something that is not a PNG picture";
    }
    if (status.st_size < static_cast<off_t>(sizeof kSignature + sizeof kEnd) ||
        !Holds(descriptor, status.st_size - static_cast<off_t>(sizeof kEnd), kEnd, sizeof kEnd)) {
        return program + " wrote a PNG picture that is cut short (it lacks its closing IEND chunk)";
    }
    return "";
}

}  // namespace

std::string CheckPicture(const std::filesystem::path& picture, const std::string& program) {
    const int descriptor = open(picture.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT) {
            return program + " exited with status 0 but wrote no graph.png";
        }
        return "graph.png cannot be checked: " + std::generic_category().message(errno);
    }
    std::string problem = CheckOpen(descriptor, program);
    close(descriptor);
    return problem;
}

}  // namespace cli
