// The message box: a modal dialog made in code around a text, sized from the text, with
// one OK button.
#pragma once

#include "platform/kernel/Types.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_APPLMODAL = 0x00000000;

// Only the MB_OK set of buttons is built (icons are not drawn). Returns IDOK when closed
// (Enter, Escape, the button or the close request), 0 when the box could not be shown.
// A null caption is "Error", as on the platform.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
