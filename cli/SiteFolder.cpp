#include "cli/SiteFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>  // renameat2
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/ReplacedFolder.h"

namespace cli {
namespace {

// Marks a folder as a report quillmoss wrote, which a later report may replace.
constexpr const char* kMark = ".quillmoss-report";

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// `path` made absolute, without a trailing '/' or "." that would leave it no name.
std::filesystem::path Named(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path named = std::filesystem::absolute(path, error).lexically_normal();
    while (!named.has_filename() && named != named.root_path()) {
        named = named.parent_path();
    }
    return named;
}

// Removes the folder at `path` and all it holds; the folders of pages/ (one per source
// file) on several threads at once, since an earlier report can hold many thousand pages.
void RemoveReport(const std::filesystem::path& path) {
    std::error_code error;
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(path / "pages", error)) {
        folders.push_back(entry.path());
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t taken = next++; taken < folders.size(); taken = next++) {
            std::error_code ignored;
            std::filesystem::remove_all(folders[taken], ignored);
        }
    };
    std::vector<std::thread> threads;
    const std::size_t count =
        std::min<std::size_t>(folders.size() / 8, std::thread::hardware_concurrency());
    for (std::size_t thread = 0; thread < count; ++thread) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::filesystem::remove_all(path, error);
}

// Removes the hidden folders beside `target` that runs which have ended without putting
// them in place (interrupted, say) left: those whose process is gone, unless an earlier
// report is being removed from one of them now.
void RemoveLeftFolders(const std::filesystem::path& target) {
    const std::string prefix = "." + target.filename().string() + ".quillmoss-";
    std::error_code error;
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::string pid = name.substr(prefix.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos ||
            pid.size() > 9) {
            continue;
        }
        if (kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH &&
            !platform::IsBeingRemoved(entry.path())) {
            left.push_back(entry.path());
        }
    }
    for (const std::filesystem::path& folder : left) {
        RemoveReport(folder);
    }
}

// Removes an earlier report that has left the target's name, after this process has
// moved on; here when that cannot be.
void RemoveReplaced(const std::filesystem::path& path) {
    if (!platform::RemoveFolderOffThePath(path)) {
        RemoveReport(path);
    }
}

}  // namespace

CSiteFolder::CSiteFolder(const std::filesystem::path& target)
    : m_target(Named(target)),
      m_staging(m_target.parent_path() /
                ("." + m_target.filename().string() + ".quillmoss-" + std::to_string(getpid()))) {}

CSiteFolder::~CSiteFolder() {
    if (m_created) {
        RemoveReport(m_staging);
    }
}

std::string CSiteFolder::Prepare() {
    if (!m_target.has_filename()) {
        return "cannot write the report into " + Quoted(m_target) + ": give a folder of its own";
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(m_target, error);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status)) {
            return Quoted(m_target) + " is not a folder";
        }
        const bool empty = std::filesystem::is_empty(m_target, error);
        if (error) {
            return "cannot read " + Quoted(m_target) + ": " + error.message();
        }
        if (!empty && !std::filesystem::exists(m_target / kMark, error)) {
            return Quoted(m_target) +
                   " holds files that are not a quillmoss report; the report replaces its "
                   "folder whole, so give a new or empty folder";
        }
    }
    RemoveLeftFolders(m_target);
    if (!std::filesystem::create_directory(m_staging, error)) {
        return "cannot create " + Quoted(m_staging) + ": " +
               (error ? error.message() : std::string("it exists"));
    }
    m_created = true;
    return "";
}

std::string CSiteFolder::Commit() {
    {
        std::ofstream mark(m_staging / kMark);
        mark << "A report that quillmoss --report --format html wrote; the next one replaces "
                "this folder whole.\n";
        mark.close();
        if (!mark) {
            return "cannot write " + Quoted(m_staging / kMark);
        }
    }
    std::error_code error;
    if (!std::filesystem::exists(m_target, error)) {
        if (std::rename(m_staging.c_str(), m_target.c_str()) != 0) {
            return "cannot rename " + Quoted(m_staging) + " to " + Quoted(m_target) + ": " +
                   std::strerror(errno);
        }
        m_created = false;
        return "";
    }
    if (renameat2(AT_FDCWD, m_staging.c_str(), AT_FDCWD, m_target.c_str(), RENAME_EXCHANGE) != 0) {
        // No swap on this file system: the earlier report is moved aside first, so for a
        // moment there is none.
        const int swapError = errno;
        const std::filesystem::path aside = m_staging.string() + "-old";
        if (swapError != EINVAL || std::rename(m_target.c_str(), aside.c_str()) != 0) {
            return "cannot put the report in place of " + Quoted(m_target) + ": " +
                   std::strerror(errno);
        }
        if (std::rename(m_staging.c_str(), m_target.c_str()) != 0) {
            const int moveError = errno;
            // The earlier report goes back, so that the folder is as it was.
            std::rename(aside.c_str(), m_target.c_str());
            return "cannot put the report in place of " + Quoted(m_target) + ": " +
                   std::strerror(moveError);
        }
        RemoveReplaced(aside);
        m_created = false;
        return "";
    }
    // The hidden name holds the earlier report now.
    RemoveReplaced(m_staging);
    m_created = false;
    return "";
}

}  // namespace cli
