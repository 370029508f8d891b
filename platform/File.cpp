#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/Drives.h"
#include "platform/NewFile.h"
#include "platform/OutputFiles.h"
#include "platform/ReplacedFiles.h"

namespace platform {
namespace {

// The temporary files that a fatal signal must remove, as plain characters: a signal
// handler may read neither strings nor locks. A run has at most a handful open at once.
enum UnfinishedState : int { kFree, kClaimed, kPublished };
struct UnfinishedFile {
    std::atomic<int> state{kFree};
    std::array<char, 4096> path{};
};
std::array<UnfinishedFile, 16> g_unfinished;

int RememberUnfinished(const std::filesystem::path& temporary) {
    const std::string& name = temporary.native();
    for (std::size_t slot = 0; slot < g_unfinished.size(); ++slot) {
        UnfinishedFile& file = g_unfinished[slot];
        int expected = kFree;
        if (name.size() >= file.path.size() ||
            !file.state.compare_exchange_strong(expected, kClaimed)) {
            continue;
        }
        // The path is complete before the handler may read it.
        std::memcpy(file.path.data(), name.c_str(), name.size() + 1);
        file.state.store(kPublished, std::memory_order_release);
        return static_cast<int>(slot);
    }
    return -1;
}

void ForgetUnfinished(int slot) {
    if (slot >= 0) {
        g_unfinished[static_cast<std::size_t>(slot)].state.store(kFree, std::memory_order_release);
    }
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// What the files of a run are created with, as a plain open would: 0666 less the umask.
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

// Whether the file of `status` may be written over as a spare: a regular file of ours that
// no other name shares (a user's hard link to an earlier output must keep its text).
bool IsOwnSingleFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == geteuid();
}

// Opens the spare of `target` for writing over, or -1 when there is none to be had, and
// gives its length in `bytes`. A file someone still has open (a viewer, the renderer of an
// earlier run) is never written over: a write lease is granted only when no other process
// holds the file.
int OpenSpare(const std::filesystem::path& spare, std::uint64_t& bytes) {
    const int descriptor = open(spare.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !IsOwnSingleFile(status) ||
        fcntl(descriptor, F_SETLEASE, F_WRLCK) != 0) {
        close(descriptor);
        return -1;
    }
    fcntl(descriptor, F_SETLEASE, F_UNLCK);
    bytes = static_cast<std::uint64_t>(status.st_size);
    return descriptor;
}

void Record(const std::string& failure) {
    if (COutputFiles* set = COutputFiles::Current()) {
        set->Fail(failure);
    }
}

}  // namespace

std::filesystem::path SpareOf(const std::filesystem::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".spare");
}

COutputFile::COutputFile(std::filesystem::path target, std::filesystem::path temporary,
                         int descriptor, int slot, std::uint64_t spareBytes)
    : m_target(std::move(target)),
      m_temporary(std::move(temporary)),
      m_descriptor(descriptor),
      m_slot(slot),
      m_spareBytes(spareBytes),
      m_stream(this) {}

COutputFile::~COutputFile() {
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
    if (!m_placed) {
        unlink(m_temporary.c_str());
    }
    ForgetUnfinished(m_slot);
}

std::unique_ptr<COutputFile> COutputFile::Create(const std::filesystem::path& target,
                                                 std::string& failure) {
    struct stat status {};
    if (lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        failure = "cannot write " + Quoted(target) + ": it is a directory";
        return nullptr;
    }
    const std::filesystem::path spare = SpareOf(target);
    std::uint64_t spareBytes = 0;
    if (const int descriptor = OpenSpare(spare, spareBytes); descriptor >= 0) {
        const int slot = RememberUnfinished(spare);
        return std::unique_ptr<COutputFile>(
            new COutputFile(target, spare, descriptor, slot, spareBytes));
    }
    const std::filesystem::path directory = target.parent_path();
    const std::string prefix = "." + target.filename().string() + ".";
    // The directory's lock keeps runs apart; a name left by a killed run is skipped.
    for (unsigned attempt = 0;; ++attempt) {
        const std::filesystem::path temporary =
            directory / (prefix + std::to_string(getpid()) + "-" + std::to_string(attempt));
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        if (descriptor >= 0) {
            const int slot = RememberUnfinished(temporary);
            return std::unique_ptr<COutputFile>(
                new COutputFile(target, temporary, descriptor, slot, 0));
        }
        if (errno != EEXIST || attempt == 100) {
            failure =
                "cannot create " + Quoted(target) + ": " + std::generic_category().message(errno);
            return nullptr;
        }
    }
}

bool COutputFile::Put(const char* text, std::size_t count) {
    if (!m_failure.empty()) {
        return false;
    }
    if (const int error = WriteAll(m_descriptor, std::string_view(text, count)); error != 0) {
        Fail("cannot write", error);
        return false;
    }
    m_size += count;
    return true;
}

COutputFile::int_type COutputFile::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char character = traits_type::to_char_type(c);
    return Put(&character, 1) ? c : traits_type::eof();
}

std::streamsize COutputFile::xsputn(const char* text, std::streamsize count) {
    return Put(text, static_cast<std::size_t>(count)) ? count : 0;
}

void COutputFile::Fail(const std::string& what, int error) {
    if (m_failure.empty()) {
        m_failure = what + " " + Quoted(m_target) + ": " + std::generic_category().message(error);
    }
}

bool COutputFile::Finish() {
    if (m_descriptor >= 0) {
        // A spare written over keeps its old length until cut to the new one; one no longer
        // than what was written has it already (a cut to the same length still costs the
        // file system an update of the file).
        if (m_spareBytes > m_size && m_failure.empty() &&
            ftruncate(m_descriptor, static_cast<off_t>(m_size)) != 0) {
            Fail("cannot write", errno);
        }
        // A file system may report a failed write only at the close.
        if (close(m_descriptor) != 0) {
            Fail("cannot write", errno);
        }
        m_descriptor = -1;
    }
    return m_failure.empty();
}

bool COutputFile::Replace(CReplacedFiles& replaced) {
    // Swapping names replaces the target as atomically as a rename over it, without the
    // flush that ext4 starts on such a rename; the old file, now under the temporary
    // name, is then put aside. Where the swap is not to be had (no target yet, or a file
    // system without it), a plain rename.
    if (renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_target.c_str(), RENAME_EXCHANGE) ==
        0) {
        PutAside(replaced);
    } else {
        replaced.Hold(m_target);
        if (rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            Fail("cannot put in place", errno);
            return false;
        }
    }
    m_placed = true;
    ForgetUnfinished(m_slot);
    m_slot = -1;
    return true;
}

void COutputFile::PutAside(CReplacedFiles& replaced) {
    const std::filesystem::path spare = SpareOf(m_target);
    struct stat status {};
    if (lstat(m_temporary.c_str(), &status) == 0 && IsOwnSingleFile(status) &&
        status.st_size <= kLargestSpareBytes) {
        if (m_temporary == spare) {
            return;
        }
        replaced.Hold(spare);  // a spare that could not be written over this time
        if (rename(m_temporary.c_str(), spare.c_str()) == 0) {
            return;
        }
    }
    replaced.Hold(m_temporary);
    unlink(m_temporary.c_str());
}

std::optional<std::filesystem::path> OutputTarget(const std::string& windowsPath) {
    std::optional<std::filesystem::path> hostPath = HostPath(windowsPath);
    if (!hostPath) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::path target = std::filesystem::absolute(*hostPath, error);
    return error ? hostPath : target;
}

std::unique_ptr<COutputFile> OpenOutputFile(const std::string& windowsPath) {
    const std::optional<std::filesystem::path> target = OutputTarget(windowsPath);
    if (!target) {
        Record("cannot write " + windowsPath + ": its drive is not mapped");
        return nullptr;
    }
    std::string failure;
    std::unique_ptr<COutputFile> file = COutputFile::Create(*target, failure);
    if (!file) {
        Record(failure);
    }
    return file;
}

void CloseOutputFile(std::unique_ptr<COutputFile> file) {
    if (!file) {
        return;
    }
    if (!file->Finish()) {
        Record(file->Failure());
        return;
    }
    if (COutputFiles* set = COutputFiles::Current()) {
        set->Keep(std::move(file));
    } else {
        CReplacedFiles replaced;
        file->Replace(replaced);
    }
}

void RemoveUnfinishedOutputFiles() noexcept {
    for (UnfinishedFile& file : g_unfinished) {
        if (file.state.load(std::memory_order_acquire) == kPublished) {
            unlink(file.path.data());
        }
    }
}

}  // namespace platform
