// The display that windows appear on, chosen once, when the window layer is first used:
// QUILLMOSS_DISPLAY=x11 or =headless decides; otherwise X11 when DISPLAY is set and the
// server accepts the connection, headless when not.
#pragma once

namespace platform {

enum class DisplayKind { Headless, X11 };

// Chooses the display now if that has not happened yet.
DisplayKind CurrentDisplay();
// Why there is no X11 display, in one line for the user ("cannot open display ':5'",
// "DISPLAY is not set"); empty when X11 is in use or QUILLMOSS_DISPLAY=headless (or
// platform::headless::Use) asked for the headless display.
const char* DisplayFallbackReason();

}  // namespace platform
