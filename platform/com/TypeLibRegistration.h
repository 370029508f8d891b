// Where type libraries are registered: HKEY_CLASSES_ROOT\TypeLib\{LIBID}\<version>\0\win32
// holds the path of each. RegisterTypeLib, LoadRegTypeLib and UnRegisterTypeLib
// (TypeLib.h) work on it; imports are found there by their file's name.
#pragma once

#include <string>

#include "platform/com/TypeLib.h"

namespace platform {

// Loads the registered library whose path ends in the file name `file` (compared
// without regard to case, folders ignored); TYPE_E_LIBNOTREGISTERED when none is.
HRESULT LoadRegisteredTypeLib(const std::string& file, ITypeLib** library);

}  // namespace platform
