// The error information a failing call of the studio leaves for its caller.
#pragma once

#include <string_view>

#include "platform/com/Com.h"

namespace studio {

// Sets the thread's error information to `description` and returns `result`. Throws
// nothing, so that COM methods may call it.
HRESULT SetError(HRESULT result, std::string_view description);

}  // namespace studio
