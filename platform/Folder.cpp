#include "platform/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <string_view>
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
    // Read through the folder's own handle, which the lookups inside it share: a stream of
    // the C library would take a handle of its own, five calls more for each folder (a
    // fifth of those that finding googletest's files made). The lookups do not depend on
    // where reading stands.
    if (lseek(m_descriptor, 0, SEEK_SET) != 0) {
        problem = Reason(errno);
        return entries;
    }
    alignas(dirent64) char buffer[32 * 1024];
    while (true) {
        const ssize_t filled = getdents64(m_descriptor, buffer, sizeof buffer);
        if (filled <= 0) {
            if (filled < 0) {
                problem = Reason(errno);
            }
            break;
        }
        for (ssize_t at = 0; at < filled;) {
            const auto* const found = reinterpret_cast<const dirent64*>(buffer + at);
            at += found->d_reclen;
            const std::string_view name = found->d_name;
            if (name != "." && name != "..") {
                entries.push_back(EntryOf(m_descriptor, std::string(name), found->d_type));
            }
        }
    }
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
