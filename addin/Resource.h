// Ids of the add-in's resources in res/Quillmoss.rc that the module's code names.
#pragma once

#include "platform/kernel/Types.h"

// The class description ("Quillmoss Add-In"), registered as the ProgIDs' and the CLSID
// key's default value.
inline constexpr UINT IDS_QUILLMOSS_LONGNAME = 1;
// The text of the CLSID key's Description subkey.
inline constexpr UINT IDS_QUILLMOSS_DESCRIPTION = 2;

// The command string after the command name: "\nQuillmoss\n\nCalculate Cyclomatic
// Complexity Metric" (button text, status bar text, tooltip).
inline constexpr UINT IDS_CMD_STRING = 3;

// The toolbar bitmaps: medium (16 by 16) and large (32 by 32).
inline constexpr LONG IDR_TOOLBAR_MEDIUM = 128;
inline constexpr LONG IDR_TOOLBAR_LARGE = 129;
