#include "platform/ReplacedFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <string>

#include "platform/Grandchild.h"

namespace platform {
namespace {

// Folders nested deeper than this are left (each level keeps a buffer on the stack); a
// report is three levels deep.
constexpr int kDeepest = 256;

bool IsDotOrDotDot(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

bool RemoveEntry(int parent, const char* name, unsigned char type, dev_t device, int depth);

// Removes what the open folder `folder` holds, as far as it can. Runs after a fork: system
// calls only, no allocation. Entries are removed while the folder is read, which may hide
// others from that reading, so it reads the folder again until a reading removes nothing.
void RemoveContents(int folder, dev_t device, int depth) {
    alignas(dirent64) char entries[4096];
    for (bool removed = true; removed;) {
        removed = false;
        lseek(folder, 0, SEEK_SET);
        for (ssize_t bytes = getdents64(folder, entries, sizeof entries); bytes > 0;
             bytes = getdents64(folder, entries, sizeof entries)) {
            for (ssize_t at = 0; at < bytes;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                at += entry->d_reclen;
                if (!IsDotOrDotDot(entry->d_name) &&
                    RemoveEntry(folder, entry->d_name, entry->d_type, device, depth)) {
                    removed = true;
                }
            }
        }
    }
}

// Removes `name` of the open folder `parent`: a subfolder with all it holds when it is on
// `device` and not deeper than kDeepest, anything else (a symbolic link too) by its name.
bool RemoveEntry(int parent, const char* name, unsigned char type, dev_t device, int depth) {
    if (type == DT_UNKNOWN) {
        struct stat status {};
        if (fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return false;
        }
        type = S_ISDIR(status.st_mode) ? DT_DIR : DT_REG;
    }
    if (type != DT_DIR) {
        return unlinkat(parent, name, 0) == 0;
    }
    if (depth >= kDeepest) {
        return false;
    }
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    struct stat status {};
    const bool here = fstat(folder, &status) == 0 && status.st_dev == device;
    if (here) {
        RemoveContents(folder, device, depth + 1);
    }
    close(folder);
    return here && unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

}  // namespace

bool RemoveFolderOffThePath(const std::filesystem::path& folder) {
    const std::filesystem::path parentPath =
        folder.parent_path().empty() ? "." : folder.parent_path();
    const int parent = open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int top = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (parent < 0 || top < 0 || fstat(top, &status) != 0 || flock(top, LOCK_EX | LOCK_NB) != 0) {
        for (int descriptor : {parent, top}) {
            if (descriptor >= 0) {
                close(descriptor);
            }
        }
        return false;
    }
    const std::string name = folder.filename().string();
    // The lock belongs to the open folder, which the grandchild holds until it ends.
    return RunInGrandchild({parent, top}, [&] {
        RemoveContents(top, status.st_dev, 0);
        struct stat named {};
        if (fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == status.st_dev && named.st_ino == status.st_ino) {
            unlinkat(parent, name.c_str(), AT_REMOVEDIR);
        }
    });
}

bool IsBeingRemoved(const std::filesystem::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool locked = flock(descriptor, LOCK_SH | LOCK_NB) != 0;
    close(descriptor);
    return locked;
}

}  // namespace platform
