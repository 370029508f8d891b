// Windows: classes, creation and destruction, window procedures and subclassing, the
// values kept with each window, parent and child, text, visibility, focus, position and
// the coordinate systems. Handles are never reused, so IsWindow is FALSE for a destroyed
// window as for any other value that was never a window.
//
// Windows belong to the thread that creates them and are used from that thread only.
#pragma once

#include "platform/kernel/Types.h"

using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
using ATOM = WORD;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;  // a brush, or (HBRUSH)(COLOR_xxx + 1)
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// What WM_NCCREATE and WM_CREATE carry in lParam.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The built-in classes: "STATIC", "BUTTON" and the dialog class "#32770".
inline constexpr LPCSTR WC_DIALOG = "#32770";

// Class names compare without regard to case. 0 when the name is taken (GetLastError:
// ERROR_CLASS_ALREADY_EXISTS) or the record is incomplete.
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* windowClass);
int GetClassName(HWND hwnd, LPSTR buffer, int size);

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// A child's position is in its parent's client coordinates, a top-level window's in
// screen coordinates; width and height are of the whole window, frame included. The menu
// argument of a child is its control id. Null when the class is unknown, the parent is
// not a window, or WM_NCCREATE / WM_CREATE refused (GetLastError says which).
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param);
// Destroys the window and its children (children first get WM_DESTROY after their
// parent, WM_NCDESTROY before it), kills their timers and drops their queued messages.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Indexes of Get/SetWindowLongPtr. Setting GWL_STYLE or GWL_EXSTYLE changes the value
// only; the frame is drawn anew by SetWindowPos with SWP_FRAMECHANGED.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
// Returns the previous value; 0 with GetLastError ERROR_INVALID_WINDOW_HANDLE or
// ERROR_INVALID_INDEX on failure (and ERROR_SUCCESS when the previous value was 0).
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);

HWND GetParent(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
// Children are kept in creation order (the first created is first).
HWND GetWindow(HWND hwnd, UINT command);
using WNDENUMPROC = BOOL (*)(HWND hwnd, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);  // the top-level windows
HWND GetDesktopWindow();

// Text through WM_SETTEXT / WM_GETTEXT (UTF-8). GetWindowText copies at most size - 1
// bytes and terminates; returns the bytes copied.
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;
BOOL ShowWindow(HWND hwnd, int command);    // the earlier visibility
BOOL IsWindowVisible(HWND hwnd);            // it and all its parents
BOOL EnableWindow(HWND hwnd, BOOL enable);  // TRUE when it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
HWND SetFocus(HWND hwnd);  // WM_KILLFOCUS to the old, WM_SETFOCUS to the new; the old
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
// The window that gets the mouse messages whatever the pointer is over.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
// The insert-after window is accepted and ignored: siblings keep their creation order.
// With SWP_FRAMECHANGED the frame is worked out again from the styles and repainted.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);

// The whole window in screen coordinates; the client area from (0, 0).
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL ClientToScreen(HWND hwnd, POINT* point);
// From one window's client coordinates to another's (null: the screen). Returns the
// horizontal offset in the low word and the vertical in the high word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The first visible child of `parent` (in creation order) under a point of its client
// area; the parent itself when no child is there, null when the point is outside it.
HWND ChildWindowFromPoint(HWND parent, POINT point);
// The deepest shown window under a screen point that does not let clicks through
// (WM_NCHITTEST answers HTTRANSPARENT for a static without SS_NOTIFY); null for none.
HWND WindowFromPoint(POINT screenPoint);

// The window rectangle that gives a client rectangle with these styles.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
// The classic platform's metrics; the screen is the display's.
int GetSystemMetrics(int index);

// Window error codes (besides platform/kernel/Errors.h).
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
