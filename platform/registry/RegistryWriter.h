// The registry tree as the text of a `.reg` file in the REGEDIT4 form: "REGEDIT4", then
// one block per key in enumeration order, each a "[HKEY_CLASSES_ROOT\Key\Sub]" line with
// the key's values below it and a blank line after. The same tree always gives the same
// bytes, so the file can be compared and diffed.
#pragma once

#include <string>

#include "platform/registry/RegistryTree.h"

namespace platform {

// Every key but an empty root gets a block, so keys without values survive. Values:
// @="default" and "Name"="text" for strings (backslash and quote escaped), dword:0000002a
// for 4-byte numbers, hex:... (binary) or hex(type):... for anything else, a string
// holding a control character or a NUL before its end included.
std::string WriteRegistryText(const CRegistryKey& top);

// The blocks of `key`, whose full name is `path`, and of every key below it.
void AppendKeyBlocks(std::string& text, const std::string& path, const CRegistryKey& key);

}  // namespace platform
