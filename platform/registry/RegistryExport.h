// Parts of the registry as the text of a `.reg` file, in the registry file's own form:
// what a user reads to see what a program registered.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/Types.h"

namespace platform {

// The keys at `paths` (each a full name from its root, "HKEY_CLASSES_ROOT\CLSID\{...}"),
// each with every key below it and all their values, in the order given; a key that does
// not exist is left out. ERROR_SUCCESS, or the error of reading the registry with
// `failure` saying why.
LONG ExportRegistryKeys(const std::vector<std::string>& paths, std::string& text,
                        std::string& failure);

}  // namespace platform
