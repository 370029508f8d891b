// Input from a display (real or scripted) into messages: keys go to the focus window,
// mouse messages to the window that captured the mouse or else the deepest window under
// the pointer that takes clicks.
#pragma once

#include "platform/kernel/Types.h"

namespace platform::user {

// The deepest shown window inside `root` (root included) under a screen point whose
// WM_NCHITTEST does not let the pointer through.
HWND DeepestWindowAt(HWND root, POINT screen);
// Posts WM_KEYDOWN (down) or WM_KEYUP; false when no window has the focus or is active.
bool PostKey(UINT virtualKey, bool down);
// Posts a mouse message for a screen point over `root`; false when it goes nowhere.
bool PostMouse(HWND root, POINT screen, UINT message);

}  // namespace platform::user
