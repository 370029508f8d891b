// What the X11 tests ask of the server themselves, through a connection of their own;
// apart from the tests, whose gtest headers do not survive Xlib's macros.
#pragma once

#include <string>

#include "platform/kernel/Types.h"

// The pixel (0xRRGGBB) of a window of `display`; waits a while for it to become `wanted`,
// since the window paints after it appears. 0xFFFFFFFF when the display cannot be opened.
unsigned long WindowPixel(const std::string& display, unsigned long window, POINT point,
                          unsigned long wanted);
// Sends the window what a window manager sends when the user closes it.
bool AskToClose(const std::string& display, unsigned long window);
