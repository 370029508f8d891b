// Reading a folder tree through handles: each entry is looked up inside its open folder,
// not by its whole path, and a folder is known by its device and inode whatever the path
// that reached it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What an entry is; behind a symbolic link, what the link leads to.
enum class EntryKind : std::uint8_t {
    kFolder,
    kFile,
    kOther,       // a device, a FIFO, a socket
    kBrokenLink,  // a link that leads nowhere that can be reached
    kUnreadable,  // its kind could not be told: FolderEntry::problem says why
};

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::kOther;
    std::string problem;
};

// What a path names, behind links: its kind and, for a file, its size in bytes.
struct PathStatus {
    EntryKind kind = EntryKind::kOther;
    std::uint64_t size = 0;
};

// Looks `path` up in one call; false with `problem` set to the system's reason when it
// cannot be.
bool LookUpPath(const std::string& path, PathStatus& status, std::string& problem);

class CFolder {
public:
    // Opens the folder at `path`, or the one named `name` inside `parent`; when it cannot
    // be opened, IsOpen() is false and Problem() says why.
    explicit CFolder(const std::string& path);
    CFolder(const CFolder& parent, const std::string& name);
    ~CFolder();
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;

    bool IsOpen() const { return m_descriptor >= 0; }
    const std::string& Problem() const { return m_problem; }
    // The same pair for every path to the same folder.
    std::pair<std::uint64_t, std::uint64_t> Identity() const { return m_identity; }
    // Its entries but "." and "..", in name order. When reading stops early, `problem`
    // says why and the entries read before are given.
    std::vector<FolderEntry> Entries(std::string& problem) const;
    // The size in bytes of the file `name` inside it, behind links; 0 when unknown.
    std::uint64_t SizeOf(const std::string& name) const;

private:
    void Open(int at, const std::string& name);

    int m_descriptor = -1;
    std::string m_problem;
    std::pair<std::uint64_t, std::uint64_t> m_identity;
};

}  // namespace platform
