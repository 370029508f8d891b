// Ids of the add-in's resources in res/Quillmoss.rc that the module's code names.
#pragma once

#include "platform/kernel/Types.h"

// The class description ("Quillmoss Add-In"), registered as the ProgIDs' and the CLSID
// key's default value.
inline constexpr UINT IDS_QUILLMOSS_LONGNAME = 1;
// The text of the CLSID key's Description subkey.
inline constexpr UINT IDS_QUILLMOSS_DESCRIPTION = 2;
