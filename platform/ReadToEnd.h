// Reading a file whole, straight into the string that keeps it.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Appends what `descriptor` has left to read to `bytes`, stopping once `bytes` is longer
// than `limit` (the caller tells that from its size). False with errno set when a read
// fails; `bytes` then holds what was read before.
bool ReadToEnd(int descriptor, std::string& bytes, std::size_t limit);

// Opens `path` and reads it so; 0, or the error number of the open or read that failed.
int ReadFileToEnd(const std::string& path, std::string& bytes, std::size_t limit);

}  // namespace platform
