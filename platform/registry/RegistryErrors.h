// System error codes that only the registry returns, with the platform's values.
#pragma once

#include "platform/kernel/Types.h"

// A key path that is not well formed (a name left empty between backslashes, or a path
// that starts with a backslash).
inline constexpr DWORD ERROR_BAD_PATHNAME = 161;
