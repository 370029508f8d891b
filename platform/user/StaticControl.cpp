// The STATIC class: text in the control's font, a bitmap (SS_BITMAP, from the template's
// "#id" text or STM_SETIMAGE), or a plain rectangle; with SS_NOTIFY clicks reach it.
#include <charconv>
#include <cstring>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Resources.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Drawing.h"
#include "platform/user/Handles.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/Styles.h"
#include "platform/user/SysColors.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClasses.h"

namespace platform::user {

namespace {

// The slots are byte offsets into the window's extra memory, as GetWindowLongPtr takes them: 0, 8
// and 16 with an 8-byte LONG_PTR. The class has to reserve three of them in cbWndExtra, or the
// calls fail with ERROR_INVALID_INDEX. The first holds the bitmap on show, the second the bitmap
// this control must delete, the third the font.
constexpr int kImageSlot = 0;
constexpr int kLoadedSlot = static_cast<int>(sizeof(LONG_PTR));
constexpr int kFontSlot = static_cast<int>(sizeof(LONG_PTR)) * 2;
// Keeps the control's own size instead of taking the bitmap's.
constexpr DWORD kRealSizeControl = 0x0040;

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

// A static control with a bitmap takes the bitmap's size.
void FitToImage(HWND hwnd, HBITMAP image) {
    const DWORD style = StyleOf(hwnd);
    BITMAP info{};
    // Without a bitmap, with a centred one, or with a handle GetObject can't describe, the control
    // keeps the size it was created with.
    if (image == nullptr || (style & (SS_CENTERIMAGE | kRealSizeControl)) != 0 ||
        GetObject(image, sizeof(info), &info) == 0) {
        return;
    }
    // The bitmap must fill the client area, so the frame is added around it. With a frame of 1
    // pixel, a 32 by 20 bitmap becomes -1, -1, 33, 21, and the differences below give a window of
    // 34 by 22.
    RECT window{0, 0, info.bmWidth, info.bmHeight};
    AdjustWindowRectEx(&window, style, FALSE,
                       static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)));
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// "#129" names bitmap 129; any other text names the bitmap by its name.
HBITMAP LoadTemplateImage(HWND hwnd, LPCSTR text) {
    // A control may start without a picture and get one later through STM_SETIMAGE.
    if (text == nullptr || *text == '\0') {
        return nullptr;
    }
    const auto instance = FromInteger<HINSTANCE>(GetWindowLongPtr(hwnd, GWLP_HINSTANCE));
    if (text[0] != '#') {
        return LoadBitmap(instance, text);
    }
    // from_chars checks the range of a WORD, so "#70000" fails instead of wrapping round to
    // another bitmap's number.
    WORD id = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text + 1, end, id);
    // The digits must reach the end of the text: "#" alone and "#12a" both give no bitmap.
    if (error != std::errc() || stop != end) {
        return nullptr;
    }
    return LoadBitmap(instance, MAKEINTRESOURCE(id));
}

// Turns the style into DrawText flags. Kinds without a case of their own get left-aligned, wrapped
// text with tabs expanded.
UINT TextFormat(DWORD style) {
    UINT format = DT_EXPANDTABS | DT_WORDBREAK;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT;
            break;
        // This kind and SS_LEFTNOWORDWRAP assign the format rather than add to it, which drops the
        // word wrapping set above.
        case SS_SIMPLE:
            format = DT_LEFT | DT_SINGLELINE;
            break;
        case SS_LEFTNOWORDWRAP:
            format = DT_LEFT | DT_EXPANDTABS;
            break;
        default:
            break;
    }
    // DrawText centres vertically only on a single line, so wrapping has to go. This comes after
    // the switch to override whatever the kind chose.
    if ((style & SS_CENTERIMAGE) != 0) {
        format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
    }
    if ((style & SS_NOPREFIX) != 0) {
        format |= DT_NOPREFIX;
    }
    return format;
}

void DrawImage(HDC dc, const RECT& client, DWORD style, HBITMAP image) {
    BITMAP info{};
    if (image == nullptr || GetObject(image, sizeof(info), &info) == 0) {
        return;
    }
    int x = 0;
    int y = 0;
    if ((style & SS_CENTERIMAGE) != 0) {
        // A bitmap larger than the client area gets a negative start and loses both edges: 32
        // pixels in a width of 20 start at (20 - 32) / 2 = -6.
        x = (Width(client) - info.bmWidth) / 2;
        y = (Height(client) - info.bmHeight) / 2;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, image);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // The bitmap leaves the memory context before that is deleted. GDI lets a bitmap be selected
    // into one context at a time, and its owner may need it elsewhere.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

// Reads the text through messages, so it shows whatever WM_GETTEXT answers. The buffer has room
// for the terminator, but DrawText gets the length without it.
void DrawLabel(HWND hwnd, HDC dc, const RECT& client, DWORD style) {
    const int length = GetWindowTextLength(hwnd);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowText(hwnd, text.data(), length + 1);
    auto font = FromInteger<HGDIOBJ>(GetWindowLongPtr(hwnd, kFontSlot));
    HGDIOBJ previousFont = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    // This runs after the parent has answered WM_CTLCOLORSTATIC, so a disabled label is grey
    // whatever text colour the parent chose.
    if ((style & WS_DISABLED) != 0) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    // DrawText takes a rectangle it may change, so it gets a copy.
    RECT area = client;
    DrawText(dc, text.c_str(), length, &area, TextFormat(style));
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    const DWORD style = StyleOf(hwnd);
    // The parent may choose the colours and the background.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // Both default colours are set before the parent is asked, so that its choices in the
    // WM_CTLCOLORSTATIC handler stay in force.
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    const auto brush = FromInteger<HBRUSH>(SendMessage(GetParent(hwnd), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(hwnd)));
    // The brush stays the parent's: it is used here but not deleted.
    if (brush != nullptr) {
        FillRect(dc, &client, brush);
    } else {
        FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
    }
    // The background is already filled, so each kind draws on top of it. Kinds not listed, such as
    // SS_ICON, fall through to the label.
    switch (style & SS_TYPEMASK) {
        case SS_BITMAP:
            DrawImage(dc, client, style, FromInteger<HBITMAP>(GetWindowLongPtr(hwnd, kImageSlot)));
            break;
        case SS_BLACKRECT:
            FillSolid(dc, client, GetSysColor(COLOR_WINDOWFRAME));
            break;
        case SS_GRAYRECT:
            FillSolid(dc, client, GetSysColor(COLOR_BTNSHADOW));
            break;
        case SS_WHITERECT:
            FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
            break;
        case SS_ETCHEDFRAME:
            DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
            break;
        default:
            DrawLabel(hwnd, dc, client, style);
            break;
    }
    EndPaint(hwnd, &paint);
}

LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD style = StyleOf(hwnd);
    switch (message) {
        case WM_CREATE: {
            if ((style & SS_TYPEMASK) == SS_BITMAP) {
                const auto* create = FromInteger<const CREATESTRUCT*>(lParam);
                // lpszName is the window name given to CreateWindowEx, which for this kind names
                // the bitmap instead of being a caption.
                HBITMAP image = LoadTemplateImage(hwnd, create->lpszName);
                SetWindowLongPtr(hwnd, kImageSlot, reinterpret_cast<LONG_PTR>(image));
                // The same handle in both slots marks the bitmap as loaded here, to be deleted
                // with the window.
                SetWindowLongPtr(hwnd, kLoadedSlot, reinterpret_cast<LONG_PTR>(image));
                FitToImage(hwnd, image);
            }
            return 0;
        }
        case WM_NCDESTROY:
            // The bitmap the control loaded itself is its own; one set by STM_SETIMAGE
            // stays its owner's.
            if (auto loaded = FromInteger<HGDIOBJ>(GetWindowLongPtr(hwnd, kLoadedSlot))) {
                DeleteObject(loaded);
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_SETTEXT:
            // The default procedure handles the new text before the repaint is asked for.
            DefWindowProc(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case WM_SETFONT:
            // The font is only remembered. It is never deleted here, so whoever sent it must keep
            // it alive while the control uses it.
            SetWindowLongPtr(hwnd, kFontSlot, static_cast<LONG_PTR>(wParam));
            if (lParam != 0) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_GETFONT:
            return GetWindowLongPtr(hwnd, kFontSlot);
        case STM_SETIMAGE: {
            if (wParam != IMAGE_BITMAP) {
                return 0;
            }
            // Say the control loaded A. Setting B returns A and clears the loaded slot, so A is
            // now the caller's to delete. Setting C then returns B, which this control never
            // owned.
            const LONG_PTR previous = SetWindowLongPtr(hwnd, kImageSlot, lParam);
            if (previous == GetWindowLongPtr(hwnd, kLoadedSlot)) {
                SetWindowLongPtr(hwnd, kLoadedSlot, 0);  // handed to the caller with the answer
            }
            FitToImage(hwnd, FromInteger<HBITMAP>(lParam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case STM_GETIMAGE:
            return wParam == IMAGE_BITMAP ? GetWindowLongPtr(hwnd, kImageSlot) : 0;
        // Without SS_NOTIFY the control reports itself as transparent to the mouse, so that clicks
        // go to what lies beneath it.
        case WM_NCHITTEST:
            return (style & SS_NOTIFY) != 0 ? DefWindowProc(hwnd, message, wParam, lParam)
                                            : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
            if ((style & SS_NOTIFY) != 0) {
                // The parent gets the control's id in the low word, STN_CLICKED in the high word
                // and the control's handle in lParam.
                SendMessage(GetParent(hwnd), WM_COMMAND,
                            MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), STN_CLICKED),
                            reinterpret_cast<LPARAM>(hwnd));
            }
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        // The label's colour depends on WS_DISABLED, so a change of state needs a repaint.
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_ERASEBKGND:
            return TRUE;  // WM_PAINT fills the background
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// The text buffer can throw, and no exception may pass through the message call into whoever sent
// the message.
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return Handle(hwnd, message, wParam, lParam);
    } catch (...) {
        return 0;  // out of memory for the text: nothing is drawn
    }
}

}  // namespace platform::user
