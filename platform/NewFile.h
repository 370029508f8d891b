// A whole file written at once: the pages of a report, thousands of them from several
// threads.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` into the file at `path`, created or emptied first, by one open, the
// writes and one close: no stream of the C library, whose list of open streams is a lock
// that every thread opening or closing one takes. The system's reason when it failed, or
// empty.
std::string WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

// Writes all of `bytes` to `descriptor`, resuming after short and interrupted writes; 0, or
// the error number of the write that failed.
int WriteAll(int descriptor, std::string_view bytes);

}  // namespace platform
