#include "platform/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <system_error>

namespace platform {
namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

EntryKind KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return EntryKind::kFolder;
    }
    return S_ISREG(mode) ? EntryKind::kFile : EntryKind::kOther;
}

// The kind of `name` inside the folder `at`, from what reading the folder told
// (`type`) where that suffices, else from a status of the entry.
FolderEntry EntryOf(int at, std::string name, unsigned char type) {
    FolderEntry entry{std::move(name), EntryKind::kOther, ""};
    if (type == DT_DIR || type == DT_REG) {
        entry.kind = type == DT_DIR ? EntryKind::kFolder : EntryKind::kFile;
        return entry;
    }
    struct stat status {};
    if (type == DT_UNKNOWN) {
        if (fstatat(at, entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            entry.kind = EntryKind::kUnreadable;
            entry.problem = Reason(errno);
            return entry;
        }
        if (!S_ISLNK(status.st_mode)) {
            entry.kind = KindOf(status.st_mode);
            return entry;
        }
    } else if (type != DT_LNK) {
        return entry;
    }
    entry.kind = fstatat(at, entry.name.c_str(), &status, 0) == 0 ? KindOf(status.st_mode)
                                                                  : EntryKind::kBrokenLink;
    return entry;
}

}  // namespace

CFolder::CFolder(const std::string& path) {
    Open(AT_FDCWD, path);
}

CFolder::CFolder(const CFolder& parent, const std::string& name) {
    Open(parent.m_descriptor, name);
}

CFolder::~CFolder() {
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
}

void CFolder::Open(int at, const std::string& name) {
    m_descriptor = openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (m_descriptor < 0 || fstat(m_descriptor, &status) != 0) {
        m_problem = Reason(errno);
        if (m_descriptor >= 0) {
            close(m_descriptor);
            m_descriptor = -1;
        }
        return;
    }
    m_identity = {static_cast<std::uint64_t>(status.st_dev),
                  static_cast<std::uint64_t>(status.st_ino)};
}

std::vector<FolderEntry> CFolder::Entries(std::string& problem) const {
    std::vector<FolderEntry> entries;
    // The stream reads through a handle of its own, so that this one stays open for the
    // lookups inside the folder.
    const int reading = dup(m_descriptor);
    DIR* const folder = reading >= 0 ? fdopendir(reading) : nullptr;
    if (folder == nullptr) {
        problem = Reason(errno);
        if (reading >= 0) {
            close(reading);
        }
        return entries;
    }
    while (true) {
        errno = 0;
        const dirent* const found = readdir(folder);
        if (found == nullptr) {
            if (errno != 0) {
                problem = Reason(errno);
            }
            break;
        }
        const std::string name = found->d_name;
        if (name != "." && name != "..") {
            entries.push_back(EntryOf(m_descriptor, name, found->d_type));
        }
    }
    closedir(folder);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool LookUpPath(const std::string& path, PathStatus& status, std::string& problem) {
    struct stat found {};
    if (stat(path.c_str(), &found) != 0) {
        problem = Reason(errno);
        return false;
    }
    status.kind = KindOf(found.st_mode);
    status.size = status.kind == EntryKind::kFile ? static_cast<std::uint64_t>(found.st_size) : 0;
    return true;
}

std::uint64_t CFolder::SizeOf(const std::string& name) const {
    struct stat status {};
    return fstatat(m_descriptor, name.c_str(), &status, 0) == 0
               ? static_cast<std::uint64_t>(status.st_size)
               : 0;
}

}  // namespace platform
