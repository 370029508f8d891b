// Dialogs: windows of the dialog class laid out from a template (an RT_DIALOG resource in
// the text format of res/dialogs/*.dlg), positions and sizes in dialog units of the
// dialog's font, keyboard navigation through IsDialogMessage, and the modal loop.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Dialog messages: DM_GETDEFID answers MAKELONG(id, DC_HASDEFID), or 0 without default.
inline constexpr UINT DM_GETDEFID = 0x0400;  // WM_USER
inline constexpr UINT DM_SETDEFID = 0x0401;
inline constexpr WORD DC_HASDEFID = 0x534B;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Indexes of Get/SetWindowLongPtr for a dialog.
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT));
inline constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC));

// Creates the dialog of template `name` (RT_DIALOG of `instance`) without running it:
// creates the controls, gives them the dialog's font, sends WM_INITDIALOG with `param`
// (TRUE from it puts the focus on the first tab-stop control), shows the dialog when its
// template says WS_VISIBLE. Centred on the screen (a template position of 0, 0) or at
// the template position relative to the owner's client area. Null when the template is
// missing (GetLastError: ERROR_RESOURCE_NAME_NOT_FOUND) or unreadable (ERROR_INVALID_DATA)
// or a window cannot be made; platform::LastDialogError says which in words.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
// Runs the dialog modally: disables the owner, shows the dialog and fetches and
// dispatches messages until EndDialog; then enables the owner, destroys the dialog and
// returns the EndDialog result. -1 when the dialog could not be made, or when the loop
// could not go on (the display went away: one line on stderr says so).
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
// The same from a template's text in memory (`size` bytes, the .dlg format).
INT_PTR DialogBoxIndirectParam(LPCSTR templateText, DWORD size, HWND owner, DLGPROC proc,
                               LPARAM param);
HWND CreateDialogIndirectParam(LPCSTR templateText, DWORD size, HWND owner, DLGPROC proc,
                               LPARAM param);
// Ends a modal dialog with `result` once its procedure returns; hides a modeless one.
BOOL EndDialog(HWND dialog, INT_PTR result);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog units to pixels with the dialog's base units: x × baseX / 4, y × baseY / 8.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of the system font: baseX in the low word, baseY in the high word.
LONG GetDialogBaseUnits();
// The next (or previous) control with WS_TABSTOP, visible and enabled, wrapping round.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

// Handles the keys of a dialog: Tab / Shift+Tab move the focus among tab stops, Enter is
// WM_COMMAND of the default button (IDOK when there is none), Escape is WM_COMMAND
// IDCANCEL, space on a button clicks it. TRUE when the message was for the dialog (or one
// of its controls) and was handled: the caller does not dispatch it again.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);

// A template that cannot be read (GetLastError after CreateDialogParam and the others).
inline constexpr DWORD ERROR_INVALID_DATA = 13;

namespace platform {
// Why the last dialog of this thread could not be made, in words ("template 134: line 3:
// unknown style 'SS_CENTRE'"); empty after one was made.
const char* LastDialogError();
}  // namespace platform

// Default procedure of the dialog class, which calls the dialog procedure first.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
