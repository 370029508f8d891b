// CLabel: a static-text control that paints itself, flicker-free through an off-screen
// bitmap, in a colour, font and background of its own. It is attached to a static control
// of a dialog template by subclassing and takes over that control's font. Besides text,
// colour and size it can paint solid or banded backgrounds, bold, italic and underlined
// faces, a raised or sunken second copy of the text, turned text, flash by timer, and
// open a link or notify its parent when clicked.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Static.h"

class CLabel : public CStatic {
public:
    CLabel();
    ~CLabel() override;
    CLabel(const CLabel&) = delete;
    CLabel& operator=(const CLabel&) = delete;

    // Each returns the label, so that calls can be chained. All but SetText expect the
    // label to be attached to its window.
    virtual CLabel& SetBackground(COLORREF colour, COLORREF endColour, int fillMode);
    virtual CLabel& SetTextColor(COLORREF colour);
    // Without a window this does nothing, and the text is not kept.
    virtual CLabel& SetText(const CString& text);
    virtual CLabel& SetFontBold(BOOL bold);
    // A face name longer than the font description holds (31 bytes) is cut at the last
    // whole UTF-8 character that fits.
    virtual CLabel& SetFontName(const CString& faceName, BYTE charSet);
    virtual CLabel& SetFontUnderline(BOOL underline);
    virtual CLabel& SetFontItalic(BOOL italic);
    virtual CLabel& SetFontSize(int points);
    virtual CLabel& SetSunkenEdge(BOOL sunken);
    virtual CLabel& SetBorder(BOOL border);
    virtual CLabel& SetTransparent(BOOL transparent);
    virtual CLabel& SetTextFlashing(BOOL flashing);
    virtual CLabel& SetBackgroundFlashing(BOOL flashing);
    virtual CLabel& SetHyperlink(BOOL enable, BOOL notifyParent);
    virtual CLabel& SetClickCursor(HCURSOR cursor);
    virtual CLabel& SetRelief(BOOL enable, int direction);
    virtual CLabel& SetTextAngle(UINT degrees, BOOL rotate);
    virtual CLabel& SetReliefColor(COLORREF colour);
    virtual CLabel& SetLogFont(LOGFONT font);
    virtual CLabel& SetMailtoLink(BOOL enable, BOOL notifyParent);
    virtual CLabel& SetLinkTarget(const CString& target);

    // The code of the WM_NOTIFY a click sends to the parent when it is to be notified.
    static constexpr UINT kClickNotification = 0x8200;  // WM_APP + 0x200

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnSysColorChange();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

    // Redraws the label now, then the part of the parent under it.
    void Repaint();
    // The font object anew from the font description.
    void RebuildFont();
    // Bands from left to right, `from` to `to` in `segments` steps (at most one per pixel
    // column); the last band reaches the right edge.
    void FillGradient(CDC* dc, CRect* rect, COLORREF from, COLORREF to, int segments);

    DECLARE_MESSAGE_MAP()

private:
    // The text flags that the control's style gives for `text`.
    UINT TextFlags(const CString& text) const;

    COLORREF m_textColour;
    COLORREF m_reliefColour;
    HBRUSH m_defaultBackgroundBrush;  // owned
    HBRUSH m_backgroundBrush;         // owned, may be null
    LOGFONT m_fontDescription{};
    CFont m_font;
    BOOL m_flashPhase;
    BOOL m_flashTimerStarted;
    int m_linkKind;  // 0 none, 1 hyperlink, 2 mail link
    BOOL m_transparent;
    BOOL m_relief;
    BOOL m_notifyParent;
    BOOL m_rotation;
    int m_flashKind;          // 0 none, 1 text, 2 background
    HCURSOR m_clickCursor;    // not owned, may be null
    int m_reliefDirection{};  // 0 raised, any other value sunken
    int m_fillMode;           // 0 solid, any other value gradient
    COLORREF m_gradientEndColour;
    COLORREF m_backgroundColour;
    CString m_linkTarget;  // empty: the window text
};
