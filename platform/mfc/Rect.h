// CPoint and CRect: POINT and RECT with the arithmetic the framework's users need.
#pragma once

#include "platform/kernel/Types.h"

// Adds no data to POINT, so the two convert both ways without loss.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    CPoint(POINT point) : POINT(point) {}  // NOLINT(google-explicit-constructor)
    // From a message's lParam: x in the low word, y in the high word, both signed.
    explicit CPoint(LPARAM packed)
        : POINT{static_cast<SHORT>(LOWORD(static_cast<UINT_PTR>(packed))),
                static_cast<SHORT>(HIWORD(static_cast<UINT_PTR>(packed)))} {}
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int initLeft, int initTop, int initRight, int initBottom)
        : RECT{initLeft, initTop, initRight, initBottom} {}
    CRect(const RECT& rect) : RECT(rect) {}  // NOLINT(google-explicit-constructor)

    // Negative when right is less than left; nothing here puts the edges in order.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    BOOL IsRectEmpty() const { return right <= left || bottom <= top ? TRUE : FALSE; }
    // The left and top edges are inside, the right and bottom ones outside: with left 10 and right
    // 30, x = 10 and x = 29 are in and x = 30 is not.
    BOOL PtInRect(POINT point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom ? TRUE
                                                                                        : FALSE;
    }

    void SetRect(int newLeft, int newTop, int newRight, int newBottom) {
        left = newLeft;
        top = newTop;
        right = newRight;
        bottom = newBottom;
    }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Moves every side inwards, so the width shrinks by twice `dx`: 20 deflated by 3 becomes 14.
    // Negative amounts enlarge the rectangle, and amounts over half its size invert the edges,
    // which IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
    }

    // The pointer refers to this object itself, so a call that writes through it changes this
    // rectangle.
    operator LPRECT() { return this; }         // NOLINT(google-explicit-constructor)
    operator LPCRECT() const { return this; }  // NOLINT(google-explicit-constructor)

    friend bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};
