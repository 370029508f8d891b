/*
 * Paints the non-client part of a window from the outside in, following its style bits. DrawFrame
 * keeps one rectangle in window coordinates and shrinks it after each layer: border or raised edge
 * with its band, then the caption, then the client or static edge. The order matters, since each
 * layer is placed by what the earlier ones left. The sizes come from FrameInsets, which keeps the
 * painting in step with the insets it reports.
 */
#include <cstring>

#include "platform/user/Drawing.h"
#include "platform/user/Painting.h"
#include "platform/user/Styles.h"
#include "platform/user/SysColors.h"

namespace platform::user {

namespace {

// The caption's text: 8-point bold in the dialog face, as the classic platform has it.
constexpr LONG kCaptionFontHeight = -11;
constexpr LONG kCaptionTextIndent = 2;

void DrawCaption(HDC dc, const RECT& bar, const std::string& text, bool active) {
    FillSolid(dc, bar, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    LOGFONT font{};
    // A negative height asks for the character height without internal leading: 8 points at 96 dpi
    // is 8 × 96 / 72, about 11 pixels.
    font.lfHeight = kCaptionFontHeight;
    font.lfWeight = FW_BOLD;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    HFONT captionFont = CreateFontIndirect(&font);
    HGDIOBJ previousFont = SelectObject(dc, captionFont);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour =
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT textRect{bar.left + kCaptionTextIndent, bar.top, bar.right, bar.bottom};
    // DT_NOPREFIX keeps an ampersand in the caption as written instead of underlining the next
    // letter.
    DrawText(dc, text.c_str(), -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, previousFont);
    DeleteObject(captionFont);
}

}  // namespace

void DrawFrame(HDC dc, const CWindowRecord& window, bool active) {
    RECT rect{0, 0, Width(window.m_rect), Height(window.m_rect)};
    const DWORD style = window.m_style;
    const DWORD exStyle = window.m_exStyle;
    if ((style & WS_THICKFRAME) != 0 || (style & WS_DLGFRAME) != 0 ||
        (exStyle & WS_EX_DLGMODALFRAME) != 0) {
        // The raised edge and, inside it, a band of the button face.
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
        // The raised edge has already used two pixels of the left inset. An inset of 4, for
        // example, would leave a band of two one-pixel rings.
        const LONG band =
            FrameInsets(style & (WS_THICKFRAME | WS_DLGFRAME), exStyle & WS_EX_DLGMODALFRAME).left -
            2;
        for (LONG i = 0; i < band; ++i) {
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, face);
            FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, face);
            FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, face);
            FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, face);
            rect = RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        }
    } else if ((style & WS_BORDER) != 0) {
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &rect, frame);
        DeleteObject(frame);
        rect = RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain border alone
    // does not get a title bar.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        // Subtracting the dialog frame's top inset leaves the caption's own height. If that is 19,
        // the bar takes 18 rows and the line below it one.
        const LONG caption = FrameInsets(WS_CAPTION, 0).top - FrameInsets(WS_DLGFRAME, 0).top;
        // The bar, and one line of the button face between it and the client area.
        DrawCaption(dc, RECT{rect.left, rect.top, rect.right, rect.top + caption - 1},
                    window.m_text, active);
        FillSolid(dc, RECT{rect.left, rect.top + caption - 1, rect.right, rect.top + caption},
                  GetSysColor(COLOR_BTNFACE));
        rect.top += caption;
    }
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    } else if ((exStyle & WS_EX_STATICEDGE) != 0) {
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
}

}  // namespace platform::user
