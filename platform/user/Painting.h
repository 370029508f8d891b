// Painting: each window has an invalid area (a rectangle: the union of what was
// invalidated); WM_PAINT comes when the thread's queue is empty, or at once through
// UpdateWindow or RedrawWindow with RDW_UPDATENOW. A window's device context draws into
// its top-level window's surface, offset to the window and clipped to it.
#pragma once

#include "platform/kernel/Types.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // the background still needs erasing (WM_ERASEBKGND returned 0)
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// Sends WM_ERASEBKGND when the invalid area asked for it, validates the area and returns
// a device context clipped to it (client coordinates). Null for a window that is gone.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A device context over the client area (GetWindowDC: the whole window). Null window:
// the screen, a surface of its own for measuring and drawing. Every one is released.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// Null rectangle: the whole client area.
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, LPCRECT rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Sends WM_PAINT now when the window has an invalid area; does nothing otherwise.
BOOL UpdateWindow(HWND hwnd);

inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT RDW_NOFRAME = 0x0800;
// `rect` (client coordinates) or, when null, the whole client area. The region argument
// stands for an HRGN and must be null: a rectangle is all this layer keeps.
BOOL RedrawWindow(HWND hwnd, LPCRECT rect, void* region, UINT flags);

// DrawEdge: the inner and outer lines of a 3-D edge, in the system colours.
inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr UINT BF_MIDDLE = 0x0800;  // fill the inside with COLOR_BTNFACE
inline constexpr UINT BF_ADJUST = 0x2000;  // shrink `rect` by the edge drawn
// Draws the edge inside `rect`.
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
// The dotted focus rectangle, every other pixel of the frame just inside `rect`.
BOOL DrawFocusRect(HDC hdc, LPCRECT rect);
