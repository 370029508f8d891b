/*
 * Tells whether a renderer left a whole picture by comparing the file's first and last bytes with
 * what its format demands. CheckPicture opens the file and passes the descriptor to CheckOpen,
 * which takes the size and picks the PNG or the SVG check. The answer travels back as message
 * text, empty for a whole picture, and the descriptor is closed once it is known.
 */
#include "cli/PictureCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

namespace cli {
namespace {

constexpr unsigned char kSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// The last chunk of every PNG: no data, type IEND, and the CRC of that type.
constexpr unsigned char kEnd[] = {0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
                                  0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
// Enough of an SVG picture's end to hold "</svg>" and the line ends after it.
constexpr off_t kSvgTail = 16;

// Whether the `size` bytes of `descriptor` at `offset` are `expected`.
bool Holds(int descriptor, off_t offset, const unsigned char* expected, std::size_t size) {
    // Sized for the longest pattern compared here, so `size` must not exceed the 12 bytes of kEnd.
    unsigned char bytes[sizeof kEnd];
    // A short or failed read counts as a mismatch, before memcmp could look at bytes that pread
    // did not fill.
    return pread(descriptor, bytes, size, offset) == static_cast<ssize_t>(size) &&
           std::memcmp(bytes, expected, size) == 0;
}

// Up to `size` bytes of `descriptor` at `offset`.
std::string Read(int descriptor, off_t offset, off_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t got = pread(descriptor, bytes.data(), bytes.size(), offset);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

std::string CheckPng(int descriptor, off_t size, const std::string& program) {
    if (!Holds(descriptor, 0, kSignature, sizeof kSignature)) {
        return program + " wrote something that is not a PNG picture";
    }
    // The least size is 8 + 12 = 20 bytes; testing it first keeps the offset below from going
    // negative.
    if (size < static_cast<off_t>(sizeof kSignature + sizeof kEnd) ||
        !Holds(descriptor, size - static_cast<off_t>(sizeof kEnd), kEnd, sizeof kEnd)) {
        return program + " wrote a PNG picture that is cut short (it lacks its closing IEND chunk)";
    }
    return "";
}

std::string CheckSvg(int descriptor, off_t size, const std::string& program) {
    const std::string head = Read(descriptor, 0, 5);
    if (head != "<?xml" && head.substr(0, 4) != "<svg") {
        return program + " wrote something that is not an SVG picture";
    }
    const std::string tail = Read(descriptor, std::max<off_t>(0, size - kSvgTail), kSvgTail);
    // Of the 16 bytes, "</svg>" needs 6, which leaves room for 10 blanks or line ends. In a tail
    // of blanks alone nothing is found, and npos + 1 wraps to 0, giving an empty view.
    const std::string_view end =
        std::string_view(tail).substr(0, tail.find_last_not_of(" \r\n") + 1);
    if (end.size() < 6 || end.substr(end.size() - 6) != "</svg>") {
        return program + " wrote an SVG picture that is cut short (it lacks its closing </svg>)";
    }
    return "";
}

std::string CheckOpen(int descriptor, const std::filesystem::path& picture,
                      const std::string& program) {
    const std::string name = picture.filename().string();
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return name + " cannot be checked: " + std::generic_category().message(errno);
    }
    if (status.st_size == 0) {
        return program + " exited with status 0 but left " + name + " empty";
    }
    // Only the exact extension ".svg" selects the SVG check; a picture of any other name is held
    // to the PNG rules.
    return picture.extension() == ".svg" ? CheckSvg(descriptor, status.st_size, program)
                                         : CheckPng(descriptor, status.st_size, program);
}

}  // namespace

// The messages speak of exit status 0, so call this only after the renderer has succeeded, as
// FinishPictures does.
std::string CheckPicture(const std::filesystem::path& picture, const std::string& program) {
    const int descriptor = open(picture.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        const std::string name = picture.filename().string();
        if (errno == ENOENT) {
            return program + " exited with status 0 but wrote no " + name;
        }
        return name + " cannot be checked: " + std::generic_category().message(errno);
    }
    std::string problem = CheckOpen(descriptor, picture, program);
    close(descriptor);
    return problem;
}

}  // namespace cli
