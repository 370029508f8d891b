// The directory that stands for drive C: and receives the files of a run.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace cli {

// Why `directory` cannot take the files (a message line such as
// "--out 'x': not a directory"), or empty when it can. Touches nothing in it.
std::string CheckOutputDirectory(const std::filesystem::path& directory);

// Holds DIR for one run, the renderer's drawing included, so that runs into the same
// directory follow each other instead of mixing their files. The lock is on the directory
// itself (flock), so no lock file is left in it; it ends with the process, however it ends.
class CDirectoryLock {
public:
    CDirectoryLock() = default;
    ~CDirectoryLock();
    CDirectoryLock(const CDirectoryLock&) = delete;
    CDirectoryLock& operator=(const CDirectoryLock&) = delete;

    // Waits until `directory` is free, calling `waiting` once if it has to wait. Returns why
    // the lock could not be had, or empty.
    std::string Acquire(const std::filesystem::path& directory,
                        const std::function<void()>& waiting);

private:
    int m_descriptor = -1;
};

}  // namespace cli
