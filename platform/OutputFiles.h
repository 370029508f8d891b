// The output files of one run, put in place together or not at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"

namespace platform {

// A file a run is about to write, and its size: exact, or for HasSpace a bound it never
// exceeds.
struct PlannedFile {
    std::string windowsPath;
    std::uint64_t bytes;
};

// While it lives, the files that OpenOutputFile opens on this thread wait for Commit,
// and their failures are recorded here. Sets nest: the innermost one is current.
// "593,412,345 bytes (593 MB)": exact, and readable at a glance.
std::string FormatBytes(std::uint64_t bytes);

class COutputFiles {
public:
    COutputFiles();
    // Removes every file that was not committed; the targets stay as they were.
    ~COutputFiles();
    COutputFiles(const COutputFiles&) = delete;
    COutputFiles& operator=(const COutputFiles&) = delete;

    // The set current on this thread, or null.
    static COutputFiles* Current();

    // Keeps the first failure; what follows it is usually its consequence.
    void Fail(std::string failure);
    bool Failed() const { return !m_failure.empty(); }
    // Names what failed and why ("cannot write '/out/tree.txt': No space left on device").
    const std::string& Failure() const { return m_failure; }

    // True when `files` fit into the free space of the file systems they go to. Files this
    // set has written already count as written, not planned, and their space as free (it
    // is given back if the run fails). Otherwise records a failure that names both
    // figures; it replaces an earlier one, which the shortage explains. A file system that
    // keeps no count of its space (such as /proc) is not checked.
    bool CheckSpace(const std::vector<PlannedFile>& files);
    // True when `files` fit, as CheckSpace finds, recording nothing.
    bool HasSpace(const std::vector<PlannedFile>& files) const;

    // A finished file, put in place by Commit.
    void Keep(std::unique_ptr<COutputFile> file);
    // A file of an earlier run that this one does not write: Commit removes it, so that
    // what is left belongs to one run.
    void RemoveOnCommit(const std::string& windowsPath);
    // Renames every kept file onto its target, in the order kept, then removes the files
    // asked for. False with Failure() set when the set had failed already (then nothing
    // is changed) or when a step fails (then Failure() names what was done before it).
    bool Commit();

private:
    // What CheckSpace records when `files` do not fit; empty when they do.
    std::string Shortage(const std::vector<PlannedFile>& files) const;

    COutputFiles* m_outer;
    std::vector<std::unique_ptr<COutputFile>> m_kept;
    std::vector<std::string> m_removals;
    std::string m_failure;
};

}  // namespace platform
