// Reads the text of a `.reg` file in the REGEDIT4 form (see RegistryWriter.h) back into a
// tree. Besides what the writer gives it takes blank lines, ";" comment lines, spaces
// around a line, CRLF line ends and a key's block given in several pieces; anything else
// is refused with the line and the reason, so that a damaged file is never taken for a
// smaller registry.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/registry/RegistryTree.h"

namespace platform {

struct CRegistryParseError {
    int m_line = 0;  // 1-based
    std::string m_reason;
};

// Null, with `error` set, when the text is not a registry file.
std::unique_ptr<CRegistryKey> ParseRegistryText(std::string_view text, CRegistryParseError& error);

}  // namespace platform
