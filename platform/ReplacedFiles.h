// The files that a run replaces or removes, freed by a process of their own.
//
// A file system frees a file's blocks when its last name goes and nobody holds it open,
// inside the rename or unlink that drops the name: 5 ms for 9 MB, half a second for
// 850 MB, on the path the user waits on. Held open across that call, the file is freed
// when the holder closes it instead; the holder here is a short-lived grandchild that
// closes it after this process has moved on.
#pragma once

#include <filesystem>
#include <vector>

namespace platform {

class CReplacedFiles {
public:
    CReplacedFiles() = default;
    // Hands the files held to the process that frees them (or closes them here when it
    // cannot be started: then they are freed now, as without this class).
    ~CReplacedFiles();
    CReplacedFiles(const CReplacedFiles&) = delete;
    CReplacedFiles& operator=(const CReplacedFiles&) = delete;

    // Call just before `target` loses its name by rename or unlink: holds the file when it
    // is a regular file of ours big enough for its freeing to matter, and has no other
    // name that would keep it anyway.
    void Hold(const std::filesystem::path& target);

private:
    std::vector<int> m_held;
};

// Files at least this big are freed off the path; smaller ones cost less than the fork.
inline constexpr long long kFreeOffThePathBytes = 1 << 20;

}  // namespace platform
