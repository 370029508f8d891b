/*
 * Turns Windows paths into host paths through one shared table of drive roots and a current drive.
 * HostPath settles which drive applies, gets its directory from DriveRoot and joins the rest of
 * the path below it, while MapDrive, ResetDrives and SetCurrentDrive change what it will find. The
 * table's mutex is taken separately for each access, so the current drive and its root are read in
 * two steps, not as one snapshot.
 */
#include "platform/Drives.h"

#include <array>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/PathSyntax.h"

namespace platform {
namespace {

constexpr std::size_t kDriveCount = 26;

// Process-wide; the shell's watcher threads and the front end may read it concurrently.
struct DriveTable {
    std::mutex mutex;
    std::array<std::optional<std::filesystem::path>, kDriveCount> roots;
    char current = 'C';
};

DriveTable& Table() {
    // Built on first use, which the language makes safe when several threads arrive together.
    static DriveTable table;
    return table;
}

std::size_t IndexOf(char letter) {
    // 'c' and 'C' both give 2. Callers check IsDriveLetter first, as another character would index
    // outside the table.
    return static_cast<std::size_t>(ToUpperAscii(letter) - 'A');
}

std::string WithSlashes(std::string_view windowsPath) {
    std::string result(windowsPath);
    for (char& c : result) {
        if (c == '\\') {
            c = '/';
        }
    }
    return result;
}

// `rest` is what follows the drive ("\dir\file" or "dir\file"); both are taken from the
// drive's root, and ".." never climbs above it, as on Windows.
std::filesystem::path UnderRoot(const std::filesystem::path& root, std::string_view rest) {
    std::string rooted = "/";
    rooted += WithSlashes(rest);
    // For "\..\a\.\b" the normal form is "/a/b": ".." directly under "/" vanishes. The leading
    // slash must then go, because joining an absolute path to root would discard root.
    const std::filesystem::path inside =
        std::filesystem::path(rooted).lexically_normal().relative_path();
    // "c:\" leaves nothing inside; joining an empty path would add a trailing slash to root.
    return inside.empty() ? root : root / inside;
}

}  // namespace

void MapDrive(char letter, const std::filesystem::path& hostDirectory) {
    if (!IsDriveLetter(letter)) {
        return;
    }
    // Absolute now, so that host paths stay valid for a child in another directory.
    std::error_code error;
    std::filesystem::path root = std::filesystem::absolute(hostDirectory, error);
    if (error) {
        root = hostDirectory;
    }
    DriveTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.roots[IndexOf(letter)] = std::move(root);
}

void ResetDrives() {
    DriveTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.roots.fill(std::nullopt);
    table.current = 'C';
}

void SetCurrentDrive(char letter) {
    if (!IsDriveLetter(letter)) {
        return;
    }
    DriveTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.current = ToUpperAscii(letter);
}

char GetCurrentDrive() {
    DriveTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.current;
}

std::optional<std::filesystem::path> DriveRoot(char letter) {
    if (!IsDriveLetter(letter)) {
        return std::nullopt;
    }
    {
        DriveTable& table = Table();
        std::lock_guard lock(table.mutex);
        if (table.roots[IndexOf(letter)]) {
            return table.roots[IndexOf(letter)];
        }
    }
    // The lock is released by here. An unmapped C: is looked up on each call, so it follows a
    // change of working directory.
    if (ToUpperAscii(letter) != 'C') {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::path workingDirectory = std::filesystem::current_path(error);
    if (error) {
        return std::nullopt;
    }
    return workingDirectory;
}

std::optional<std::filesystem::path> HostPath(std::string_view windowsPath) {
    return HostPath(windowsPath, GetCurrentDrive());
}

std::optional<std::filesystem::path> HostPath(std::string_view windowsPath, char rootDrive) {
    const bool hasDrive = StartsWithDrive(windowsPath);
    if (hasDrive || (!windowsPath.empty() && IsPathSeparator(windowsPath[0]))) {
        const std::optional<std::filesystem::path> root =
            DriveRoot(hasDrive ? windowsPath[0] : rootDrive);
        if (!root) {
            return std::nullopt;
        }
        // "c:\a" passes on "\a" and "c:a" passes on "a"; both end up as a under the root.
        return UnderRoot(*root, windowsPath.substr(hasDrive ? 2 : 0));
    }
    return std::filesystem::path(WithSlashes(windowsPath));
}

}  // namespace platform
