// The system cursors: each has a handle of its own and the X11 font cursor shape that
// shows it.
#pragma once

#include "platform/kernel/Types.h"

namespace platform::user {

// The X11 cursor font's shape for a system cursor (XC_left_ptr for unknown ones).
unsigned int FontCursorOf(HCURSOR cursor);

}  // namespace platform::user
