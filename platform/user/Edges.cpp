/*
 * Paints solid areas, class backgrounds, 3D edges and focus rectangles out of plain fills and
 * single pixels. DrawEdge builds an edge from up to two rings: DrawLines paints one, Inside
 * shrinks the rectangle past it, and the next ring goes into what is left. Rectangles exclude
 * their right and bottom coordinates, so the last column and row lie at right - 1 and bottom - 1.
 */
#include "platform/user/Drawing.h"
#include "platform/user/Painting.h"
#include "platform/user/SysColors.h"

namespace platform::user {

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    if (IsEmpty(rect)) {
        return;
    }
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FillBackground(HDC dc, const RECT& rect, HBRUSH background) {
    const auto value = reinterpret_cast<UINT_PTR>(background);
    // Values up to the last colour index + 1 name a system colour, as the platform allows.
    constexpr UINT_PTR kLastColour = COLOR_GRADIENTINACTIVECAPTION + 1;
    // Zero paints nothing. COLOR_WINDOW + 1 is turned back into COLOR_WINDOW, and a value above
    // the limit is used as a brush handle.
    if (value != 0 && value <= kLastColour) {
        FillSolid(dc, rect, GetSysColor(static_cast<int>(value) - 1));
    } else if (background != nullptr) {
        FillRect(dc, &rect, background);
    }
}

void DrawLines(HDC dc, const RECT& rect, UINT sides, COLORREF topLeft, COLORREF bottomRight) {
    if ((sides & BF_TOP) != 0) {
        FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
    }
    if ((sides & BF_LEFT) != 0) {
        FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
    }
    // Drawn after the top and left lines, so with all four sides the top-right and bottom-left
    // corner pixels end in the bottomRight colour.
    if ((sides & BF_BOTTOM) != 0) {
        FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    }
    if ((sides & BF_RIGHT) != 0) {
        FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    }
}

namespace {

// Moves in by one pixel only on the sides that were drawn, so an open side keeps its full extent.
RECT Inside(const RECT& rect, UINT sides) {
    return RECT{rect.left + ((sides & BF_LEFT) != 0 ? 1 : 0),
                rect.top + ((sides & BF_TOP) != 0 ? 1 : 0),
                rect.right - ((sides & BF_RIGHT) != 0 ? 1 : 0),
                rect.bottom - ((sides & BF_BOTTOM) != 0 ? 1 : 0)};
}

}  // namespace

}  // namespace platform::user

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    using platform::user::DrawLines;
    using platform::user::Inside;
    if (hdc == nullptr || rect == nullptr) {
        return FALSE;
    }
    // Works on a copy that shrinks with each ring: 0, 0, 10, 10 with both rings on all sides
    // leaves 2, 2, 8, 8. The caller's rectangle changes only with BF_ADJUST.
    RECT inner = *rect;
    const UINT sides = flags & BF_RECT;
    if ((edge & BDR_RAISEDOUTER) != 0) {
        DrawLines(hdc, inner, sides, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        inner = Inside(inner, sides);
    } else if ((edge & BDR_SUNKENOUTER) != 0) {
        DrawLines(hdc, inner, sides, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        inner = Inside(inner, sides);
    }
    if ((edge & BDR_RAISEDINNER) != 0) {
        DrawLines(hdc, inner, sides, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        inner = Inside(inner, sides);
    } else if ((edge & BDR_SUNKENINNER) != 0) {
        DrawLines(hdc, inner, sides, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
        inner = Inside(inner, sides);
    }
    if ((flags & BF_MIDDLE) != 0) {
        platform::user::FillSolid(hdc, inner, GetSysColor(COLOR_BTNFACE));
    }
    if ((flags & BF_ADJUST) != 0) {
        *rect = inner;
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, LPCRECT rect) {
    // The empty case must stop here: with a width but no height, the first loop would still set
    // pixels.
    if (hdc == nullptr || rect == nullptr || platform::user::IsEmpty(*rect)) {
        return FALSE;
    }
    // Every other pixel along the frame, starting at the top-left corner. The platform
    // inverts these pixels; drawing them in the text colour looks the same on the button
    // face and keeps the picture the same however often it is painted.
    const COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    // For a rectangle 5 wide starting at 0, this sets x = 0, 2 and 4 in the top and bottom rows.
    for (LONG x = rect->left; x < rect->right; x += 2) {
        SetPixel(hdc, x, rect->top, colour);
        SetPixel(hdc, x, rect->bottom - 1, colour);
    }
    for (LONG y = rect->top; y < rect->bottom; y += 2) {
        SetPixel(hdc, rect->left, y, colour);
        SetPixel(hdc, rect->right - 1, y, colour);
    }
    return TRUE;
}
