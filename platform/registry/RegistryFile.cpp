/*
 * Turns registry changes into whole-file replacements. Both reading and updating go through one
 * loader, which yields the parsed tree along with the raw text and permission bits. An update
 * holds the lock from before that load until after the rename, applies the caller's change in
 * memory, and compares the new text with the loaded one to decide whether to write. Failures
 * become a registry error code plus a sentence for the user, so errno has to be saved before
 * another call can overwrite it.
 */
#include "platform/registry/RegistryFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/kernel/Errors.h"
#include "platform/registry/RegistryParser.h"
#include "platform/registry/RegistryWriter.h"

namespace platform {
namespace {

// The process's umask still narrows this when a file is created; an existing registry's own mode
// is put back in Replace.
constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

std::string Reason(int error) {
    return std::generic_category().message(error);
}

LONG ReadError(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_CANTREAD;
    }
}

// EROFS counts as access denied and a used-up quota as a full disk; codes not listed fall back to
// the general write error.
LONG WriteError(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        default:
            return ERROR_CANTWRITE;
    }
}

// Closes a file descriptor when it goes out of scope.
class CDescriptor {
public:
    explicit CDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~CDescriptor() {
        if (m_descriptor >= 0) {
            close(m_descriptor);
        }
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    int Get() const { return m_descriptor; }
    // Closes it now; the error of close, or 0.
    int Close() {
        // The member becomes -1 before the result is known, so the destructor cannot close the
        // same number again after another thread has been given it.
        const int result = close(std::exchange(m_descriptor, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int m_descriptor;
};

// One write may take only part of the text: if 4096 of 10000 bytes go out, the next call starts at
// offset 4096 with 5904 left. An interrupted call is repeated, and on false errno still holds the
// cause.
bool WriteAll(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno != EINTR) {
            return false;
        }
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        }
    }
    return true;
}

// Appends until read returns 0, so the caller clears the text first; a failure leaves the part
// already read in it.
bool ReadAll(int descriptor, std::string& text) {
    std::array<char, 65536> buffer;
    while (true) {
        const ssize_t got = read(descriptor, buffer.data(), buffer.size());
        if (got == 0) {
            return true;
        }
        if (got < 0 && errno != EINTR) {
            return false;
        }
        if (got > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
}

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer;
    // The entry's strings point into the local buffer; the return copies the directory into a path
    // before that buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return ".";
}

}  // namespace

std::string RegistryPath() {
    if (const char* path = std::getenv("QUILLMOSS_REGISTRY"); path != nullptr && *path != '\0') {
        return path;
    }
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        config = xdg;
    } else {
        config = HomeDirectory() / ".config";
    }
    return (config / "quillmoss" / "registry.reg").string();
}

LONG CRegistryFile::Load(std::unique_ptr<CRegistryKey>& tree, std::string& text, mode_t& mode,
                         std::string& failure) const {
    text.clear();
    mode = 0;
    CDescriptor file(open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    // Only a missing file counts as an empty registry. Treating other open errors this way would
    // let Update replace a file it could not read. Mode stays 0 here, which tells Replace there
    // are no permissions to keep.
    if (file.Get() < 0 && errno == ENOENT) {
        tree = MakeEmptyRegistry();
        return ERROR_SUCCESS;
    }
    struct stat status {};
    // The tests stop at the first failure, so errno belongs to the call that failed.
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !ReadAll(file.Get(), text)) {
        const int error = errno;
        failure = "cannot read registry file " + Quoted(m_path) + ": " + Reason(error);
        return ReadError(error);
    }
    // Drops the file type and keeps the permission bits: 0100640 becomes 0640.
    mode = status.st_mode & 07777;
    CRegistryParseError error;
    tree = ParseRegistryText(text, error);
    if (!tree) {
        failure = "registry file " + Quoted(m_path) + " line " + std::to_string(error.m_line) +
                  ": " + error.m_reason + "; the file is left as it is";
        return ERROR_BADDB;
    }
    return ERROR_SUCCESS;
}

LONG CRegistryFile::Read(std::unique_ptr<CRegistryKey>& tree, std::string& failure) const {
    std::string text;
    mode_t mode = 0;
    return Load(tree, text, mode, failure);
}

// The change runs while the lock is held and must not call Update for the same path: flock would
// wait on the lock this call already holds.
LONG CRegistryFile::Update(const std::function<LONG(CRegistryKey&)>& change,
                           std::string& failure) const {
    const std::filesystem::path path(m_path);
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            failure = "cannot create the folder " + Quoted(path.parent_path().string()) +
                      " of registry file " + Quoted(m_path) + ": " + error.message();
            return WriteError(error.value());
        }
    }
    // The lock file is never removed: a writer could otherwise lock a file that another
    // has just unlinked. Where it cannot be opened for writing, a read-only one still
    // takes the lock, and what fails then is the write.
    const std::string lockPath = m_path + ".lock";
    int descriptor = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kNewFileMode);
    // Saved at once, since a later call may change errno; if the read-only attempt fails too, this
    // first error is the one reported.
    int error = errno;
    if (descriptor < 0 && (error == EACCES || error == EROFS)) {
        descriptor = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    }
    CDescriptor lock(descriptor);
    int locked = -1;
    if (descriptor >= 0) {
        do {
            locked = flock(descriptor, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        error = errno;
    }
    if (locked != 0) {
        failure = "cannot lock registry file " + Quoted(m_path) + " through " + Quoted(lockPath) +
                  ": " + Reason(error) + "; the registry file is unchanged";
        return WriteError(error);
    }

    std::unique_ptr<CRegistryKey> tree;
    std::string text;
    mode_t mode = 0;
    LONG result = Load(tree, text, mode, failure);
    // The change edits only the tree in memory, so returning its error discards the edits without
    // touching the file. Its code is passed on, and no failure text is added here.
    if (result == ERROR_SUCCESS) {
        result = change(*tree);
    }
    if (result != ERROR_SUCCESS) {
        return result;
    }
    const std::string changed = WriteRegistryText(*tree);
    // The same text is not written again: registering twice leaves the file as it is.
    if (changed == text) {
        return ERROR_SUCCESS;
    }
    return Replace(changed, mode, failure);
}

LONG CRegistryFile::Replace(const std::string& text, mode_t mode, std::string& failure) const {
    const std::string temporary = m_path + ".new";
    // Callers pass errno as an argument, so it is copied before unlink can change it.
    const auto fail = [&](const char* what, int error) {
        unlink(temporary.c_str());
        failure = std::string(what) + " registry file " + Quoted(m_path) + " through " +
                  Quoted(temporary) + ": " + Reason(error) + "; the registry file is unchanged";
        return WriteError(error);
    };
    // A writer that died mid-write may have left this name; the lock makes it ours now.
    CDescriptor file(
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode));
    if (file.Get() < 0) {
        return fail("cannot write", errno);
    }
    // Unlike open, fchmod ignores the umask, so the old bits return exactly. It runs before any
    // text is written, so the contents never sit under a wider mode than the old file had.
    const bool kept = mode == 0 || fchmod(file.Get(), mode) == 0;
    // The data is flushed before the rename; otherwise a system crash could leave the registry's
    // name on a file whose contents never reached the disk.
    if (!kept || !WriteAll(file.Get(), text) || fsync(file.Get()) != 0) {
        return fail("cannot write", errno);
    }
    // Closing can still report a delayed write error, so it is checked while the old file is in
    // place.
    if (const int error = file.Close(); error != 0) {
        return fail("cannot write", error);
    }
    // Both names are in the same folder, so the rename swaps the file in one step.
    if (rename(temporary.c_str(), m_path.c_str()) != 0) {
        return fail("cannot replace", errno);
    }
    return ERROR_SUCCESS;
}

}  // namespace platform
