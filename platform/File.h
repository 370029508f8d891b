// Opening the analysis's output files by their Windows names.
#pragma once

#include <fstream>
#include <string>

namespace platform {

// Opens `stream` for output with truncation, in text mode, on the host file that
// `windowsPath` names through the drive map. When the path names no host file, or the
// file cannot be opened, the stream is left closed and no file is touched.
void OpenOutputFile(std::ofstream& stream, const std::string& windowsPath);

}  // namespace platform
