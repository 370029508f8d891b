// Window timers: WM_TIMER comes through the thread's loop when the queue holds nothing
// else and a timer is due; one tick waits at most per timer, and a timer of a window that
// was destroyed is gone with it.
#pragma once

#include "platform/kernel/Types.h"

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

// With a window: the timer is (window, id), and setting it again restarts it with the new
// period; returns id. Null window: a new id of the thread. 0 when the window is gone.
// A period below 10 ms counts as 10. With a procedure, DispatchMessage calls it instead
// of the window procedure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Milliseconds on the display's clock (the headless display's moves only when told).
DWORD GetTickCount();
