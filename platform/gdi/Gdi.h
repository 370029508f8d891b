// The painting interface of the platform, drawn with Cairo and Pango: device contexts over
// bitmaps or window surfaces, the objects selected into them (bitmaps, brushes, pens,
// fonts) and the calls that draw rectangles, lines, pixels and text. Narrow strings are
// UTF-8. Every device is 96 dots per inch, the screen included. Rectangles and lines are
// drawn on whole pixels without antialiasing; text uses the fonts of the process's own
// font configuration (Liberation), so a picture comes out the same on every machine.
#pragma once

#include "platform/kernel/Types.h"

// ---------------------------------------------------------------------------------------
// Records read and written by the calls below.

inline constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    LONG lfHeight;       // < 0: character height (em size) in pixels; > 0: cell height; 0: default
    LONG lfWidth;        // average character width; 0: the face's own for the height
    LONG lfEscapement;   // tenths of a degree, counter-clockwise
    LONG lfOrientation;  // tenths of a degree, kept with the font
    LONG lfWeight;       // FW_*; 0 is FW_NORMAL
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];  // UTF-8, NUL-terminated
};
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC {
    LONG tmHeight;  // ascent + descent
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;  // tmHeight - em size
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

// ---------------------------------------------------------------------------------------
// Constants, with the platform's values.

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr int GDI_ERROR = static_cast<int>(0xFFFFFFFF);

// Stock objects (GetStockObject).
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Object types (GetObjectType, GetCurrentObject).
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_DC = 3;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr UINT OBJ_MEMDC = 10;

// Brush and pen styles.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;

// Font weights, character sets and the other LOGFONT bytes.
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE OEM_CHARSET = 255;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;

// Device capabilities (GetDeviceCaps).
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment (SetTextAlign): one horizontal and one vertical choice.
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// Raster operation of BitBlt.
inline constexpr DWORD SRCCOPY = 0x00CC0020;

// Region kinds returned by the clipping calls.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

// ---------------------------------------------------------------------------------------
// Device contexts. A memory device context (CreateCompatibleDC) starts with a stock 1 × 1
// bitmap selected; select a bitmap to draw into it. A window's device context comes from
// the window layer (SurfaceDC.h).

HDC CreateCompatibleDC(HDC dc);  // null dc: compatible with the screen
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);

// Objects: bitmaps, brushes, pens and fonts. Stock objects are never freed: DeleteObject
// of one returns TRUE and does nothing. An object selected into a device context is not
// deleted (FALSE), nor is a handle that names no live object. A bitmap is selected into
// one memory device context at a time.
HGDIOBJ GetStockObject(int object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // the previous object of that type
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, LPVOID buffer);  // bytes written; 0 on failure
DWORD GetObjectType(HGDIOBJ object);                     // OBJ_*, 0 for no object
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);  // black, 32 bits a pixel
// A bitmap from the module's RT_BITMAP resource `name` (the bytes of a .bmp file with
// 1, 4, 8 or 24 bits per pixel, bottom-up or top-down); null when there is none or it
// cannot be read (GetLastError says which).
HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name);

HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);  // PS_SOLID or PS_NULL
HFONT CreateFontIndirect(const LOGFONT* font);

// State of a device context; each setter returns the previous value.
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);  // previous may be null
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// Drawing. Coordinates are logical: device = logical + viewport origin.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);  // one pixel wide, inside the rect
// Outline with the pen, inside with the brush. With a null pen the filled area ends one
// pixel short of the right and bottom edges.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);                         // the end point is not drawn
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);  // the colour set
COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the device or its clip
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD operation);  // SRCCOPY only

// Text in the selected font and the text colour, on the background colour when the
// background mode is OPAQUE. `count` -1 means up to the NUL.
//
// DrawText breaks lines at "\r\n", "\n" and "\r" and, with DT_WORDBREAK, between words
// (a word wider than the rectangle keeps a line of its own); each line is aligned on its
// own, its leading spaces counted, the spaces at a break between words left out. Tabs
// move to stops every 8 average character widths with DT_EXPANDTABS and take no room
// without. DT_VCENTER and DT_BOTTOM apply to DT_SINGLELINE only. A single "&" underlines
// the next character unless DT_NOPREFIX. It returns the text's height (with DT_VCENTER or
// DT_BOTTOM: from the rectangle's top to the text's bottom); DT_CALCRECT sets the
// rectangle's right and bottom to the text's extent and draws nothing. Lines are drawn
// across, whatever the font's escapement.
int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);
// TextOut's (x, y) is the point of the text that the text alignment names; the font's
// escapement turns the text around it, counter-clockwise.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

namespace platform {

// Objects created and not yet deleted, device contexts included, stock objects not; tests
// compare it before and after to show that nothing leaks.
int LiveGdiObjects();

}  // namespace platform
