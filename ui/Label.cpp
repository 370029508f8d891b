/*
 * Draws a static control with its own font, colours, gradient, relief, rotation and flashing, and
 * lets it act as a link. The setters store state, most of them repaint at once, and they return
 * the label so that calls can be chained. Font setters edit one stored font description and
 * rebuild the font from it; OnPaint then combines the font, brushes and flags. The flash timer
 * only flips a phase and repaints, and a click either opens the link or notifies the parent.
 * PreSubclassWindow fills the font description from the control, so font setters belong after the
 * window is attached.
 */
#include "ui/Label.h"

#include <cassert>
#include <cstring>

#include "platform/mfc/PaintDC.h"
#include "platform/user/Cursors.h"
#include "platform/user/Styles.h"
#include "platform/user/SysColors.h"
#include "ui/LinkOpener.h"

namespace {

constexpr UINT_PTR kFlashTimer = 1;
constexpr UINT kFlashPeriod = 500;  // milliseconds
constexpr int kGradientSegments = 100;
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
constexpr int kFixedPoint = 256;  // eight fraction bits

// How many bytes of `name` fit into a face-name field without cutting a UTF-8 character.
std::size_t FittingFaceBytes(const char* name) {
    std::size_t length = std::strlen(name);
    if (length < LF_FACESIZE) {
        return length;
    }
    // One byte is kept for the terminator. With a 32-byte field the cut starts at 31; if a
    // two-byte character fills bytes 30 and 31, name[31] is a continuation byte and the length
    // drops to 30.
    length = LF_FACESIZE - 1;
    // A continuation byte at the cut belongs to a character that does not fit whole.
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLabel, CStatic)
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_SYSCOLORCHANGE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CLabel::CLabel()
    : m_textColour(::GetSysColor(COLOR_WINDOWTEXT)),
      m_reliefColour(RGB(255, 255, 255)),
      m_defaultBackgroundBrush(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE))),
      m_backgroundBrush(nullptr),
      m_flashPhase(FALSE),
      m_flashTimerStarted(FALSE),
      m_linkKind(0),
      m_transparent(FALSE),
      m_relief(FALSE),
      m_notifyParent(FALSE),
      m_rotation(FALSE),
      m_flashKind(0),
      m_clickCursor(nullptr),
      m_fillMode(0),
      m_gradientEndColour(0),
      m_backgroundColour(0) {}

// The label owns its font and both brushes. The click cursor is not destroyed here and remains the
// caller's.
CLabel::~CLabel() {
    m_font.DeleteObject();
    ::DeleteObject(m_defaultBackgroundBrush);
    if (m_backgroundBrush != nullptr) {
        ::DeleteObject(m_backgroundBrush);
    }
}

CLabel& CLabel::SetBackground(COLORREF colour, COLORREF endColour, int fillMode) {
    m_backgroundColour = colour;
    m_gradientEndColour = endColour;
    m_fillMode = fillMode;
    if (m_backgroundBrush != nullptr) {
        ::DeleteObject(m_backgroundBrush);
        // Gradient mode makes no new brush, so the deleted handle must not stay behind for OnPaint
        // or the destructor to use.
        m_backgroundBrush = nullptr;
    }
    // Mode 0 is a solid fill with `colour`. Any other mode makes OnPaint draw a gradient from
    // `colour` to `endColour`.
    if (m_fillMode == 0) {
        m_backgroundBrush = ::CreateSolidBrush(m_backgroundColour);
    }
    Repaint();
    return *this;
}

CLabel& CLabel::SetTextColor(COLORREF colour) {
    m_textColour = colour;
    Repaint();
    return *this;
}

CLabel& CLabel::SetText(const CString& text) {
    // Before the window exists the text is dropped, not kept for later.
    if (::IsWindow(m_hWnd) != FALSE) {
        SetWindowText(text);
        Repaint();
    }
    return *this;
}

CLabel& CLabel::SetFontBold(BOOL bold) {
    // Only the weight changes in the stored description, so the face, size and slant set earlier
    // survive the rebuild.
    m_fontDescription.lfWeight = bold != FALSE ? FW_BOLD : FW_NORMAL;
    RebuildFont();
    Repaint();
    return *this;
}

CLabel& CLabel::SetFontName(const CString& faceName, BYTE charSet) {
    m_fontDescription.lfCharSet = charSet;
    const std::size_t length = FittingFaceBytes(faceName);
    std::memcpy(m_fontDescription.lfFaceName, static_cast<LPCSTR>(faceName), length);
    // The copy takes only the bytes that fit, without a terminator, so it is added here; it also
    // cuts off what is left of a longer earlier name.
    m_fontDescription.lfFaceName[length] = '\0';
    RebuildFont();
    Repaint();
    return *this;
}

CLabel& CLabel::SetFontUnderline(BOOL underline) {
    m_fontDescription.lfUnderline = static_cast<BYTE>(underline);
    RebuildFont();
    Repaint();
    return *this;
}

CLabel& CLabel::SetFontItalic(BOOL italic) {
    m_fontDescription.lfItalic = static_cast<BYTE>(italic);
    RebuildFont();
    Repaint();
    return *this;
}

CLabel& CLabel::SetFontSize(int points) {
    CFont pointFont;
    // CreatePointFont counts in tenths of a point, so 12 points are passed as 120. The temporary
    // font serves to convert points into a logical height.
    pointFont.CreatePointFont(points * 10, m_fontDescription.lfFaceName);
    LOGFONT measured{};
    pointFont.GetLogFont(&measured);
    // Only height and width are taken over; copying the whole measured description would lose the
    // weight, italics, underline and angle.
    m_fontDescription.lfHeight = measured.lfHeight;
    m_fontDescription.lfWidth = measured.lfWidth;
    pointFont.DeleteObject();
    RebuildFont();
    Repaint();
    return *this;
}

CLabel& CLabel::SetSunkenEdge(BOOL sunken) {
    if (sunken != FALSE) {
        // The flag has the frame recalculated and redrawn, since a changed style bit alone does
        // not show.
        ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_DRAWFRAME);
    } else {
        ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_DRAWFRAME);
    }
    return *this;
}

CLabel& CLabel::SetBorder(BOOL border) {
    if (border != FALSE) {
        ModifyStyle(0, WS_BORDER, SWP_DRAWFRAME);
    } else {
        ModifyStyle(WS_BORDER, 0, SWP_DRAWFRAME);
    }
    return *this;
}

CLabel& CLabel::SetTransparent(BOOL transparent) {
    m_transparent = transparent;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    Repaint();
    return *this;
}

CLabel& CLabel::SetTextFlashing(BOOL flashing) {
    // Text and background flashing share one timer id and one kind field, so a running timer is
    // stopped before it is set up again.
    if (m_flashTimerStarted != FALSE) {
        KillTimer(kFlashTimer);
    }
    if (flashing != FALSE) {
        // In the FALSE phase OnPaint draws the text in the background brush's colour. The timer
        // flips the phase every 500 ms, which makes one full cycle per second.
        m_flashPhase = FALSE;
        m_flashTimerStarted = TRUE;
        SetTimer(kFlashTimer, kFlashPeriod);
        m_flashKind = 1;
    } else {
        // With kind 0 OnPaint ignores the phase, so the next paint uses the text colour whichever
        // phase the timer stopped in.
        m_flashKind = 0;
    }
    return *this;
}

CLabel& CLabel::SetBackgroundFlashing(BOOL flashing) {
    if (m_flashTimerStarted != FALSE) {
        KillTimer(kFlashTimer);
    }
    if (flashing != FALSE) {
        m_flashPhase = FALSE;
        m_flashTimerStarted = TRUE;
        SetTimer(kFlashTimer, kFlashPeriod);
        m_flashKind = 2;
    }
    return *this;
}

CLabel& CLabel::SetHyperlink(BOOL enable, BOOL notifyParent) {
    // Kind 1 is a link to open, 2 a mail link and 0 none. SetMailtoLink writes the same field, so
    // the later call wins and switching either off ends both.
    m_linkKind = enable != FALSE ? 1 : 0;
    m_notifyParent = notifyParent;
    if (m_linkKind != 0) {
        // Without SS_NOTIFY a static control lets mouse hits through to its parent, and
        // OnLButtonDown would not be called.
        ModifyStyle(0, SS_NOTIFY);
    } else {
        ModifyStyle(SS_NOTIFY, 0);
    }
    return *this;
}

CLabel& CLabel::SetClickCursor(HCURSOR cursor) {
    // Only the handle is stored, so the cursor must stay valid while the label uses it. Null
    // brings back the default cursor handling.
    m_clickCursor = cursor;
    return *this;
}

CLabel& CLabel::SetRelief(BOOL enable, int direction) {
    m_relief = enable;
    m_reliefDirection = direction;
    Repaint();
    return *this;
}

CLabel& CLabel::SetTextAngle(UINT degrees, BOOL rotate) {
    // The font description counts angles in tenths of a degree: 45 becomes 450. The angle goes
    // into the font, while `rotate` decides whether OnPaint draws from the centre of the label.
    const auto tenths = static_cast<LONG>(degrees * 10);
    m_fontDescription.lfEscapement = tenths;
    m_fontDescription.lfOrientation = tenths;
    m_rotation = rotate;
    RebuildFont();
    Repaint();
    return *this;
}

CLabel& CLabel::SetReliefColor(COLORREF colour) {
    m_reliefColour = colour;
    Repaint();
    return *this;
}

CLabel& CLabel::SetLogFont(LOGFONT font) {
    // Replaces the whole description, including anything the other font setters have put there.
    m_fontDescription = font;
    RebuildFont();
    Repaint();
    return *this;
}

CLabel& CLabel::SetMailtoLink(BOOL enable, BOOL notifyParent) {
    m_linkKind = enable != FALSE ? 2 : 0;
    m_notifyParent = notifyParent;
    if (m_linkKind != 0) {
        ModifyStyle(0, SS_NOTIFY);
    } else {
        ModifyStyle(SS_NOTIFY, 0);
    }
    return *this;
}

CLabel& CLabel::SetLinkTarget(const CString& target) {
    m_linkTarget = target;
    return *this;
}

void CLabel::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    // A control that was never given a font returns null here and draws with the system font, so
    // that font's description is the starting point instead.
    if (CFont* font = GetFont()) {
        font->GetLogFont(&m_fontDescription);
    } else {
        ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(LOGFONT), &m_fontDescription);
    }
    RebuildFont();
}

BOOL CLabel::PreCreateWindow(CREATESTRUCT& cs) {
    return CStatic::PreCreateWindow(cs);
}

void CLabel::Repaint() {
    CRect rect;
    GetWindowRect(rect);
    // The update flag paints the label before the call returns, without waiting for the message
    // loop.
    RedrawWindow(nullptr, nullptr, kRedrawNow);
    CWnd* parent = GetParent();
    if (parent == nullptr) {
        return;
    }
    // The window rectangle is in screen coordinates, but the parent invalidates in its own client
    // coordinates. The parent repaints the area under the label too, which a transparent label
    // needs to get rid of its old text.
    parent->ScreenToClient(rect);
    parent->InvalidateRect(rect, TRUE);
    parent->UpdateWindow();
}

void CLabel::RebuildFont() {
    // The old font has to go first, because the CFont object can hold only one handle.
    m_font.DeleteObject();
    const BOOL created = m_font.CreateFontIndirect(&m_fontDescription);
    assert(created != FALSE && "m_font.CreateFontIndirect(&m_fontDescription)");
    // Keeps `created` used when assert is compiled out. A failed creation then leaves m_font
    // without a handle, which OnPaint checks for.
    static_cast<void>(created);
}

void CLabel::FillGradient(CDC* dc, CRect* rect, COLORREF from, COLORREF to, int segments) {
    const int width = rect->Width();
    // Each band is at least one pixel wide: a width of 40 gives 40 bands, not 100.
    if (segments > width) {
        segments = width;
    }
    // An empty rectangle leaves no segments. The divisor of 1 avoids a division by zero, and the
    // loop below does not run.
    const int divisor = segments > 1 ? segments : 1;
    int red = GetRValue(from) * kFixedPoint;
    int green = GetGValue(from) * kFixedPoint;
    int blue = GetBValue(from) * kFixedPoint;
    // The eight fraction bits keep small steps from being rounded away. From 0 to 255 in 100 bands
    // the step is 65280 / 100 = 652, so the last band reaches 99 * 652 / 256 = 252; whole-number
    // steps of 2 would end at 198.
    const int redStep = (GetRValue(to) - GetRValue(from)) * kFixedPoint / divisor;
    const int greenStep = (GetGValue(to) - GetGValue(from)) * kFixedPoint / divisor;
    const int blueStep = (GetBValue(to) - GetBValue(from)) * kFixedPoint / divisor;
    const int bandWidth = width / divisor;
    dc->SelectStockObject(NULL_PEN);
    int left = rect->left;
    for (int band = 0; band < segments; ++band) {
        // The last band takes up the remainder of the division. At width 205 the bands are 2 wide,
        // and the last one runs from 198 to 205.
        const int right = band == segments - 1 ? rect->right : left + bandWidth;
        CBrush brush(RGB(static_cast<BYTE>(red / kFixedPoint),
                         static_cast<BYTE>(green / kFixedPoint),
                         static_cast<BYTE>(blue / kFixedPoint)));
        CBrush* previous = dc->SelectObject(&brush);
        // With the null pen a rectangle comes out one pixel narrower on the right, so one is added
        // to make the bands meet.
        dc->Rectangle(left, rect->top, right + 1, rect->bottom);
        // A brush must not be deleted while it is selected into a device context.
        dc->SelectObject(previous);
        brush.DeleteObject();
        left = right;
        red += redStep;
        green += greenStep;
        blue += blueStep;
    }
}

UINT CLabel::TextFlags(const CString& text) const {
    const DWORD style = GetStyle();
    UINT flags = 0;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            flags = DT_CENTER | DT_WORDBREAK;
            break;
        case SS_RIGHT:
            flags = DT_RIGHT | DT_WORDBREAK;
            break;
        case SS_LEFTNOWORDWRAP:
            flags = DT_LEFT;
            break;
        default:
            flags = DT_LEFT | DT_WORDBREAK;
            break;
    }
    if (text.Find('\t') != -1) {
        flags |= DT_EXPANDTABS;
    }
    if ((style & SS_CENTERIMAGE) != 0) {
        // This assigns instead of adding, so word break and tab expansion from above no longer
        // apply.
        flags = DT_CENTER;
        if (text.Find("\r\n") == -1) {
            // Vertical centring works only together with DT_SINGLELINE, so text with a line break
            // is centred across but starts at the top.
            flags |= DT_VCENTER | DT_SINGLELINE;
        }
    }
    return flags;
}

void CLabel::OnPaint() {
    CPaintDC paintDC(this);
    CRect rect;
    GetClientRect(rect);
    CString text;
    GetWindowText(text);

    CDC memoryDC;
    CBitmap bitmap;
    CBitmap* previousBitmap = nullptr;
    CDC* dc = &paintDC;
    // An opaque label is composed in memory and copied in one go, so no half-drawn state appears.
    // A transparent one draws straight onto the window, over what is already there.
    if (m_transparent == FALSE) {
        memoryDC.CreateCompatibleDC(&paintDC);
        bitmap.CreateCompatibleBitmap(&paintDC, rect.Width(), rect.Height());
        previousBitmap = memoryDC.SelectObject(&bitmap);
        dc = &memoryDC;
    }

    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previousColour = dc->SetTextColor(m_textColour);
    // A font that could not be made leaves the device context's own in place.
    CFont* previousFont = m_font.GetSafeHandle() != nullptr ? dc->SelectObject(&m_font) : nullptr;

    if (m_transparent == FALSE) {
        if (m_fillMode == 0) {
            HBRUSH background =
                m_backgroundBrush != nullptr ? m_backgroundBrush : m_defaultBackgroundBrush;
            dc->FillRect(rect, CBrush::FromHandle(background));
        } else {
            FillGradient(dc, &rect, m_backgroundColour, m_gradientEndColour, kGradientSegments);
        }
    }

    LOGBRUSH brush{};
    if (m_backgroundBrush != nullptr) {
        ::GetObject(m_backgroundBrush, sizeof(LOGBRUSH), &brush);
    }
    // Hides the text in one flash phase by giving it the colour of the solid background brush.
    if (m_flashPhase == FALSE && m_flashKind == 1) {
        dc->SetTextColor(brush.lbColor);
    }

    const UINT flags = TextFlags(text);
    if (m_rotation != FALSE) {
        const UINT previousAlign = dc->SetTextAlign(TA_BASELINE);
        const CPoint savedOrigin = dc->GetViewportOrg();
        // Moving the origin to the centre makes (0, 0) the middle of the label: (100, 20) for one
        // of 200 by 40. The text's baseline starts there and runs at the font's angle; the flags
        // are not used.
        dc->SetViewportOrg(rect.Width() / 2, rect.Height() / 2);
        dc->TextOut(0, 0, text);
        dc->SetViewportOrg(savedOrigin);
        dc->SetTextAlign(previousAlign);
    } else {
        dc->DrawText(text, rect, flags);
        if (m_relief != FALSE) {
            dc->SetTextColor(m_reliefColour);
            // Direction 0 moves the second drawing one pixel up and left, any other value down and
            // right. It is drawn over the first, so the relief colour lies on top.
            const int offset = m_reliefDirection == 0 ? -1 : 1;
            // The shift leaves the width and height alone, so the final copy still covers the
            // whole label.
            rect.OffsetRect(offset, offset);
            dc->DrawText(text, rect, flags);
        }
    }

    dc->SetBkMode(previousMode);
    if (previousFont != nullptr) {
        dc->SelectObject(previousFont);
    }
    dc->SetTextColor(previousColour);

    if (m_transparent == FALSE) {
        paintDC.BitBlt(0, 0, rect.Width(), rect.Height(), &memoryDC, 0, 0, SRCCOPY);
        // The bitmap is declared after memoryDC and so destroyed before it; it has to be
        // deselected first.
        memoryDC.SelectObject(previousBitmap);
        memoryDC.DeleteDC();
    }
}

BOOL CLabel::OnEraseBkgnd(CDC* /*dc*/) {
    // Claims the erasing as done, because OnPaint fills the background itself. Erasing here would
    // flicker and would wipe out what lies under a transparent label.
    return TRUE;
}

void CLabel::OnTimer(UINT_PTR id) {
    m_flashPhase = m_flashPhase == FALSE ? TRUE : FALSE;
    Repaint();
    CStatic::OnTimer(id);
}

BOOL CLabel::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_clickCursor != nullptr) {
        ::SetCursor(m_clickCursor);
        // TRUE ends the handling; the default would set its own cursor again.
        return TRUE;
    }
    return CStatic::OnSetCursor(wnd, hitTest, message);
}

void CLabel::OnLButtonDown(UINT flags, CPoint point) {
    if (m_notifyParent == FALSE) {
        CString text;
        GetWindowText(text);
        if (m_linkKind == 1) {
            // The visible text serves as the target until SetLinkTarget gives another. A mail link
            // below always uses the visible text.
            ui::OpenLink("open", m_linkTarget.IsEmpty() != FALSE ? text : m_linkTarget);
        } else if (m_linkKind == 2) {
            ui::OpenLink(nullptr, "mailto:" + text);
        }
    } else {
        // The structure lives on the stack, which works because SendMessage returns only after the
        // parent has handled it. The parent must not keep the pointer.
        NMHDR notification{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), kClickNotification};
        if (CWnd* parent = GetParent()) {
            parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                                reinterpret_cast<LPARAM>(&notification));
        }
    }
    CStatic::OnLButtonDown(flags, point);
}

void CLabel::OnSysColorChange() {
    ::DeleteObject(m_defaultBackgroundBrush);
    // Only the default brush follows the system colour; a brush made by SetBackground keeps its
    // colour and still takes precedence in OnPaint.
    m_defaultBackgroundBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    Repaint();
}
