// The files a report reads: those named, and the C and C++ files of the folders named,
// walked in name order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace report {

struct FileSelection {
    // Extensions without the dot; "none" stands for files without one.
    std::vector<std::string> extensions{"c",   "h",   "cc",  "cpp", "cxx", "c++", "hh",
                                        "hpp", "hxx", "h++", "inl", "ipp", "tcc"};
    // Globs (*, ?, [...]): one without a '/' is matched against each file's and folder's
    // name, one with a '/' against its whole path.
    std::vector<std::string> excludes;
};

struct FoundFiles {
    std::vector<std::string> files;
    // The size of each file in bytes, as the walk saw it; 0 where unknown.
    std::vector<std::uint64_t> sizes;
    // One line per path that could not be walked: "cannot read 'x': No such file or directory".
    std::vector<std::string> problems;
};

// Files named are taken whatever their extension. A folder reached again through a
// symbolic link is not walked twice, so link loops end.
FoundFiles FindSourceFiles(const std::vector<std::string>& paths, const FileSelection& selection);

// Whether `text` matches the glob `pattern`, in which `*` matches any run of bytes.
bool MatchesGlob(std::string_view pattern, std::string_view text);

}  // namespace report
