// The directory that stands for drive C: and receives the files of a run.
#pragma once

#include <filesystem>
#include <string>

namespace cli {

// Why `directory` cannot take the files (a message line such as
// "--out 'x': not a directory"), or empty when it can. Touches nothing in it.
std::string CheckOutputDirectory(const std::filesystem::path& directory);

}  // namespace cli
