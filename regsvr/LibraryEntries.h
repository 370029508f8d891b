// The registry entries that belong to one COM server library: the classes it serves, the
// ProgIDs that name those classes, the type libraries it holds and their interfaces.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/Types.h"

namespace regsvr {

// The full names ("HKEY_CLASSES_ROOT\CLSID\{...}") of
//   the CLSID keys whose InprocServer32 default value is one of `paths`,
//   the ProgID keys whose CLSID default value names one of those classes,
//   the TypeLib keys with a win32 file (TypeLib\{...}\version\locale\win32) in `paths`,
//   the Interface keys whose TypeLib default value names one of those libraries,
// in that order. ERROR_SUCCESS, or the registry's error (LastRegistryError says why).
LONG FindLibraryEntries(const std::vector<std::string>& paths, std::vector<std::string>& keys);

}  // namespace regsvr
