// The BUTTON class, push buttons in the classic look: a raised 3-D frame, the default
// button's extra black frame, the dotted focus rectangle; a click or the space key sends
// BN_CLICKED to the parent.
#include <string>

#include "platform/gdi/Gdi.h"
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

// Byte offsets into the window's extra bytes. The class has to reserve room for two LONG_PTRs, the
// state and the font handle.
constexpr int kStateSlot = 0;
constexpr int kFontSlot = static_cast<int>(sizeof(LONG_PTR));
// Besides BST_PUSHED and BST_FOCUS: the mouse went down on it and has not come up.
constexpr LONG_PTR kTracking = 0x0100;
// The focus rectangle's distance from the edge, and the default button's frame.
constexpr LONG kFocusInset = 3;

// The state lives in the window itself, so one procedure can serve all buttons.
LONG_PTR State(HWND hwnd) {
    return GetWindowLongPtr(hwnd, kStateSlot);
}

// Setting the same state again costs no repaint, which matters for mouse moves and repeated key
// messages.
void SetState(HWND hwnd, LONG_PTR state) {
    if (State(hwnd) != state) {
        SetWindowLongPtr(hwnd, kStateSlot, state);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// The type is a number in the masked bits, not a flag, so it is compared as a whole.
bool IsDefault(HWND hwnd) {
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// SendMessage returns only after the parent has handled the click, and the parent may destroy the
// button meanwhile. Callers therefore do this last and do not touch the window afterwards.
void Click(HWND hwnd) {
    SendMessage(GetParent(hwnd), WM_COMMAND,
                MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), BN_CLICKED),
                reinterpret_cast<LPARAM>(hwnd));
}

bool Inside(HWND hwnd, LPARAM lParam) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // The macros keep the sign: under capture the mouse may be left of or above the client area,
    // giving negative coordinates.
    return Contains(client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

// Draws from back to front: face, default frame, 3-D edges, text, focus rectangle. Each layer
// overlaps the one before, so the order matters.
void Paint(HWND hwnd) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc == nullptr) {
        return;
    }
    RECT rect{};
    GetClientRect(hwnd, &rect);
    const LONG_PTR state = State(hwnd);
    const bool pushed = (state & BST_PUSHED) != 0;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // Sent after the default colours are set, so that the parent can replace the text colour in
    // the DC. Its answer is not used, and the face is filled with the system colour.
    SendMessage(GetParent(hwnd), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                reinterpret_cast<LPARAM>(hwnd));
    FillSolid(dc, rect, GetSysColor(COLOR_BTNFACE));
    // Kept before the default frame shrinks `rect`; the focus rectangle is measured from the full
    // area.
    const RECT outer = rect;
    if (IsDefault(hwnd)) {
        DrawLines(dc, rect, BF_RECT, GetSysColor(COLOR_WINDOWFRAME),
                  GetSysColor(COLOR_WINDOWFRAME));
        rect = RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
    if (pushed) {
        DrawLines(dc, rect, BF_RECT, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    } else {
        DrawLines(dc, rect, BF_RECT, GetSysColor(COLOR_BTNHIGHLIGHT),
                  GetSysColor(COLOR_3DDKSHADOW));
        const RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        DrawLines(dc, inner, BF_RECT, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    const int length = GetWindowTextLength(hwnd);
    // GetWindowText counts the NUL in its size, hence one character more than the text.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowText(hwnd, text.data(), length + 1);
    auto font = FromInteger<HGDIOBJ>(GetWindowLongPtr(hwnd, kFontSlot));
    // The slot is null until WM_SETFONT stores a font.
    HGDIOBJ previousFont = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    // Comes after WM_CTLCOLORBTN, so a disabled button is grey whatever colour the parent chose.
    if (IsWindowEnabled(hwnd) == FALSE) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    // The shifted text makes the face seem to sink in with the frame.
    RECT textRect = pushed ? Offset(rect, 1, 1) : rect;
    DrawText(dc, text.c_str(), length, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);
    if ((state & BST_FOCUS) != 0) {
        // One pixel more makes up for the default frame. A default button of 100 by 30 gets its
        // focus rectangle from (4, 4) to (96, 26).
        const LONG inset = kFocusInset + (IsDefault(hwnd) ? 1 : 0);
        const RECT focus{outer.left + inset, outer.top + inset, outer.right - inset,
                         outer.bottom - inset};
        DrawFocusRect(dc, &focus);
    }
    EndPaint(hwnd, &paint);
}

LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A copy from before the message. Cases that cause other messages to be sent have to read the
    // state again.
    const LONG_PTR state = State(hwnd);
    switch (message) {
        case WM_SETTEXT:
            // The default procedure stores the text but does not redraw a child window, so the
            // repaint is asked for here.
            DefWindowProc(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case WM_SETFONT:
            // Only the handle is kept; the button never deletes the font. lParam says whether to
            // redraw at once.
            SetWindowLongPtr(hwnd, kFontSlot, static_cast<LONG_PTR>(wParam));
            if (lParam != 0) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_GETFONT:
            return GetWindowLongPtr(hwnd, kFontSlot);
        case WM_GETDLGCODE:
            return DLGC_BUTTON | (IsDefault(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            // With the capture, moves and the release arrive even when the mouse has left the
            // button.
            SetCapture(hwnd);
            // Reads the state afresh because SetFocus sends WM_SETFOCUS, which sets BST_FOCUS; the
            // copy from the top would erase it again.
            SetState(hwnd, State(hwnd) | BST_PUSHED | kTracking);
            return 0;
        case WM_MOUSEMOVE:
            if ((state & kTracking) != 0) {
                // Sliding off while the mouse is held lets the button pop up, and sliding back
                // presses it again.
                SetState(hwnd, Inside(hwnd, lParam) ? state | BST_PUSHED : state & ~BST_PUSHED);
            }
            return 0;
        case WM_LBUTTONUP:
            if ((state & kTracking) != 0) {
                ReleaseCapture();
                // Cleared before Click, so that the button is not left pushed while the parent's
                // handler runs.
                SetState(hwnd, state & ~(BST_PUSHED | kTracking));
                // Tests the copy taken on entry, since the line above has already cleared the
                // window's own state.
                if ((state & BST_PUSHED) != 0 && Inside(hwnd, lParam)) {
                    Click(hwnd);
                }
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                SetState(hwnd, state | BST_PUSHED);
            }
            return 0;
        case WM_KEYUP:
            // Without the pushed test, a space pressed in another window and released here would
            // click.
            if (wParam == VK_SPACE && (state & BST_PUSHED) != 0) {
                SetState(hwnd, state & ~BST_PUSHED);
                Click(hwnd);
            }
            return 0;
        case WM_SETFOCUS:
            SetState(hwnd, state | BST_FOCUS);
            return 0;
        case WM_KILLFOCUS:
            // Drops the press too, so that a space released after the focus has gone does not
            // click.
            SetState(hwnd, state & ~(BST_FOCUS | BST_PUSHED));
            return 0;
        case BM_CLICK:
            Click(hwnd);
            return 0;
        case BM_SETSTATE:
            // Changes the look alone; the parent is not told.
            SetState(hwnd, wParam != 0 ? state | BST_PUSHED : state & ~BST_PUSHED);
            return 0;
        case BM_GETSTATE:
            // kTracking is internal and masked out of the answer.
            return state & (BST_PUSHED | BST_FOCUS);
        case BM_SETSTYLE: {
            const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
            // The low word holds the button's style and the high word the general window styles,
            // which must survive: 0x50010000 with BS_DEFPUSHBUTTON becomes 0x50010001.
            SetWindowLongPtr(hwnd, GWL_STYLE,
                             static_cast<LONG_PTR>((style & 0xFFFF0000U) | LOWORD(wParam)));
            if (lParam != 0) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        }
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_ERASEBKGND:
            return TRUE;  // WM_PAINT fills the face
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        // Exceptions stop here so that they do not unwind through the code that dispatches
        // messages.
        return Handle(hwnd, message, wParam, lParam);
    } catch (...) {
        return 0;  // out of memory for the text: nothing is drawn
    }
}

}  // namespace platform::user
