// The X11 display: a real X window for each top-level window, showing the client area
// of its image (the window manager draws the frame); X events become messages.
#pragma once

#include <memory>
#include <string>

#include "platform/user/DisplayBackend.h"

namespace platform::user {

// Connects to the server DISPLAY names; null with `why` in one line when it cannot.
std::unique_ptr<CDisplayBackend> OpenX11Display(std::string* why);

}  // namespace platform::user
