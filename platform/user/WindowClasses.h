// The window classes of the process: the built-in ones (STATIC, BUTTON, the dialog
// class) and those registered. Names compare without regard to case.
#pragma once

#include "platform/user/Window.h"

namespace platform::user {

// The class of that name, or null.
const WNDCLASS* FindClass(LPCSTR name);

// The procedures of the built-in classes.
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Extra bytes of the built-in classes.
inline constexpr int kStaticExtra = sizeof(LONG_PTR) * 3;  // image, the one it loaded, font
inline constexpr int kButtonExtra = sizeof(LONG_PTR) * 2;  // state, font
inline constexpr int kDialogExtra = sizeof(LONG_PTR) * 3;  // DWLP_MSGRESULT, _DLGPROC, _USER

}  // namespace platform::user
