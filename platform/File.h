// The analysis's output files, opened by their Windows names and replaced whole.
//
// Each file is written beside its target, under a hidden name, and takes the target's
// place by a rename once it is complete: a reader sees the old file or the new one, never
// a mix, and a write that fails leaves the old file as it was. The file it replaces is
// kept aside as the target's spare (".tree.txt.spare"), which the next run writes over
// instead of creating a new file: overwriting pages the file system holds already costs a
// third of filling new ones (8.8 MB: 2.4 ms against 5.1 ms on ext4), and creating and
// freeing a file is most of a small run's system time. A spare is written over only while
// no process holds it open and no other name shares it; past kLargestSpareBytes the
// replaced file is freed instead, so that spares never hide more than that per file.
// While a COutputFiles set is current on the thread (see OutputFiles.h), the files wait
// for that set to put them in place together; otherwise each one replaces its target as
// soon as it is closed.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace platform {

class CReplacedFiles;

// Replaced files up to this size are kept as spares; larger ones are freed.
inline constexpr long long kLargestSpareBytes = 64LL << 20;

// The hidden name beside `target` of the file its last replacement put aside.
std::filesystem::path SpareOf(const std::filesystem::path& target);

// A file being written. Writes go straight to the file descriptor: the writers hand over
// large pieces, which a second buffer would only copy.
class COutputFile : private std::streambuf {
public:
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;
    // Removes the temporary file unless it has taken its target's place.
    ~COutputFile() override;

    std::ostream& Stream() { return m_stream; }
    const std::filesystem::path& Target() const { return m_target; }
    // Bytes written so far.
    std::uint64_t Size() const { return m_size; }

    // Closes the file; false with Failure() set when a write or the close failed.
    bool Finish();
    // REQUIRES: Finish() succeeded. Renames the file onto its target and puts the file it
    // replaced aside as the spare, or hands it to `replaced` to be freed; false with
    // Failure() set when that fails, and then the target is untouched.
    bool Replace(CReplacedFiles& replaced);
    // Why the last step failed: the target's name and the system's reason.
    const std::string& Failure() const { return m_failure; }

    // Opens a new temporary file beside `target`; null with `failure` set when it cannot.
    static std::unique_ptr<COutputFile> Create(const std::filesystem::path& target,
                                               std::string& failure);

private:
    COutputFile(std::filesystem::path target, std::filesystem::path temporary, int descriptor,
                int slot, std::uint64_t spareBytes);
    void PutAside(CReplacedFiles& replaced);

    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    bool Put(const char* text, std::size_t count);
    void Fail(const std::string& what, int error);

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_descriptor;
    int m_slot;                  // its entry in the list that a fatal signal clears; -1 when none
    std::uint64_t m_spareBytes;  // the length of the spare written over; 0 for a new file
    std::uint64_t m_size = 0;
    bool m_placed = false;
    std::string m_failure;
    std::ostream m_stream;
};

// The host file that `windowsPath` names through the drive map, made absolute so that a
// later change of directory does not move it; nothing for a path on an unmapped drive.
std::optional<std::filesystem::path> OutputTarget(const std::string& windowsPath);

// Opens a new file to replace the host file that `windowsPath` names through the drive
// map. Null when the path names no host file or the file cannot be created; the reason
// goes to the current set, if there is one.
std::unique_ptr<COutputFile> OpenOutputFile(const std::string& windowsPath);
// Ends the writing of `file`: it replaces its target now, or when the current set commits.
// A failure goes to the current set, if there is one.
void CloseOutputFile(std::unique_ptr<COutputFile> file);

// Removes every temporary file that has not yet taken its target's place. Safe to call
// from a signal handler: a run that is killed leaves nothing behind in its directories.
void RemoveUnfinishedOutputFiles() noexcept;

}  // namespace platform
