/*
 * Gathers the finished output files of one run, checks that they fit on their file systems, and
 * puts them in place in one pass. Constructing a set makes it current for its thread. Finished
 * files enter through Keep and stale ones through RemoveOnCommit, and neither call touches a
 * target before Commit. Failures end up in one text, and while that is non-empty Commit refuses to
 * start.
 */
#include "platform/OutputFiles.h"

#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>

#include "platform/ReplacedFiles.h"

namespace platform {
namespace {

thread_local COutputFiles* t_current = nullptr;

// The files of one file system: what they need, in whole blocks.
struct SpaceNeed {
    std::filesystem::path directory;
    std::uint64_t available = 0;
    std::uint64_t block = 1;
    std::uint64_t planned = 0;
    std::uint64_t written = 0;
    std::string names;
};

// Rounds up to whole blocks, which is how files use up space: 5,000 bytes in blocks of 4,096 count
// as 8,192. `block` must not be 0.
std::uint64_t InBlocks(std::uint64_t bytes, std::uint64_t block) {
    return (bytes + block - 1) / block * block;
}

// The file system of the directory that holds `target`; false when it cannot be asked.
bool FindSpace(const std::filesystem::path& target, std::map<unsigned long, SpaceNeed>& needs,
               SpaceNeed*& need) {
    std::filesystem::path directory = target.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    struct statvfs status {};
    if (statvfs(directory.c_str(), &status) != 0 || status.f_blocks == 0) {
        return false;
    }
    // Targets on one file system share an entry, so their needs add up even across directories;
    // the directory kept for the message is that of the last file looked up.
    need = &needs[status.f_fsid];
    need->directory = directory;
    need->block = status.f_frsize > 0 ? status.f_frsize : 1;
    need->available = static_cast<std::uint64_t>(status.f_bavail) * need->block;
    return true;
}

// Works from the right, so positions still to come stay valid: 1234567 gets a comma at 4, then at
// 1, giving 1,234,567.
std::string Digits(std::uint64_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

}  // namespace

std::string FormatBytes(std::uint64_t bytes) {
    constexpr std::uint64_t kMegabyte = 1'000'000;
    std::string text = Digits(bytes) + " bytes";
    if (bytes >= kMegabyte) {
        // Half a megabyte is added before dividing, to round to the nearest: 1,500,000 bytes read
        // as 2 MB.
        text += " (" + Digits((bytes + kMegabyte / 2) / kMegabyte) + " MB)";
    }
    return text;
}

COutputFiles::COutputFiles() : m_outer(t_current) {
    t_current = this;
}

// Sets have to end in the reverse order of their creation, on the thread that made them, or
// t_current is left pointing at the wrong set.
COutputFiles::~COutputFiles() {
    t_current = m_outer;
}

COutputFiles* COutputFiles::Current() {
    return t_current;
}

void COutputFiles::Fail(std::string failure) {
    if (m_failure.empty()) {
        m_failure = std::move(failure);
    }
}

bool COutputFiles::CheckSpace(const std::vector<PlannedFile>& files) {
    std::string shortage = Shortage(files);
    if (shortage.empty()) {
        return true;
    }
    m_failure = std::move(shortage);
    return false;
}

bool COutputFiles::HasSpace(const std::vector<PlannedFile>& files) const {
    return Shortage(files).empty();
}

std::string COutputFiles::Shortage(const std::vector<PlannedFile>& files) const {
    std::map<unsigned long, SpaceNeed> needs;
    // A planned file that is already kept is left out here and counted as written below, so it is
    // not counted twice.
    const auto isKept = [this](const std::filesystem::path& target) {
        return std::any_of(m_kept.begin(), m_kept.end(),
                           [&](const auto& file) { return file->Target() == target; });
    };
    for (const PlannedFile& file : files) {
        const std::optional<std::filesystem::path> target = OutputTarget(file.windowsPath);
        SpaceNeed* need = nullptr;
        if (target && !isKept(*target) && FindSpace(*target, needs, need)) {
            need->planned += InBlocks(file.bytes, need->block);
            need->names += (need->names.empty() ? "" : ", ") + target->filename().string();
        }
    }
    for (const std::unique_ptr<COutputFile>& file : m_kept) {
        SpaceNeed* need = nullptr;
        if (FindSpace(file->Target(), needs, need)) {
            need->written += InBlocks(file->Size(), need->block);
        }
    }
    for (const auto& [id, need] : needs) {
        // Kept files already occupy their blocks, so only the planned ones must fit in what is
        // available. The message adds `written` to both figures: with 100 free, 50 written and 120
        // planned it says 170 are needed and 150 are free.
        if (need.planned > need.available) {
            return "not enough space in '" + need.directory.string() + "' for " + need.names +
                   ": the files of this run need " + FormatBytes(need.planned + need.written) +
                   ", and " + FormatBytes(need.available + need.written) + " are free";
        }
    }
    return "";
}

void COutputFiles::Keep(std::unique_ptr<COutputFile> file) {
    m_kept.push_back(std::move(file));
}

void COutputFiles::RemoveOnCommit(const std::string& windowsPath) {
    m_removals.push_back(windowsPath);
}

bool COutputFiles::Commit() {
    if (Failed()) {
        return false;
    }
    std::string placed;
    // Declared outside both loops, so its destructor hands over the held files only when Commit
    // returns, whether it succeeded or failed.
    CReplacedFiles replaced;
    for (const std::unique_ptr<COutputFile>& file : m_kept) {
        if (!file->Replace(replaced)) {
            // Nothing is rolled back: targets replaced before this one keep their new content, and
            // the message lists them.
            Fail(file->Failure() + (placed.empty() ? "" : " (already replaced: " + placed + ")"));
            return false;
        }
        placed += (placed.empty() ? "" : ", ") + file->Target().filename().string();
    }
    for (const std::string& windowsPath : m_removals) {
        const std::optional<std::filesystem::path> target = OutputTarget(windowsPath);
        if (target) {
            replaced.Hold(*target);
            const std::filesystem::path spare = SpareOf(*target);
            replaced.Hold(spare);
            // The result is ignored; only the unlink of the target itself, below, can fail the
            // commit, and a target already gone counts as removed.
            unlink(spare.c_str());
        }
        // unlink, not remove: a directory of that name is the user's, not a file of ours.
        if (target && unlink(target->c_str()) != 0 && errno != ENOENT) {
            Fail("cannot remove '" + target->string() +
                 "', left by an earlier run: " + std::generic_category().message(errno));
            return false;
        }
    }
    return true;
}

}  // namespace platform
