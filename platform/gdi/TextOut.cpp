/*
 * Draws and measures one-line strings with a device context's font. Each call first realises that
 * font and returns FALSE without one. The two calls that take a string lay it out as a CTextRun,
 * so the width GetTextExtentPoint32 reports is the same one TextOut aligns and fills by.
 */
#include <cmath>
#include <numbers>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextRun.h"

using platform::CDeviceContext;
using platform::CFontObject;

namespace {

// The device context's font, realised; null when there is no context or no font.
CFontObject* FontOf(const CDeviceContext* context) {
    return context != nullptr && context->m_font->Realise() ? context->m_font : nullptr;
}

}  // namespace

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    const CDeviceContext* context = platform::ContextFromHandle(dc);
    const CFontObject* font = FontOf(context);
    if (font == nullptr || text == nullptr) {
        return FALSE;
    }
    const platform::CTextRun run(*font, platform::TextOf(text, count));
    const TEXTMETRIC& metrics = font->Metrics();
    const int width = run.Width();
    // Where the reference point (x, y) lies on the text, which is turned around it.
    const UINT align = context->m_textAlign;
    int left = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so the whole mask is compared. A centred width of 7
    // starts at -3, as the division drops the fraction.
    if ((align & TA_CENTER) == TA_CENTER) {
        left = -width / 2;
    } else if ((align & TA_CENTER) == TA_RIGHT) {
        left = -width;
    }
    // By default y is the top of the text cell. With ascent 12 and descent 3, the baseline lies 12
    // below y for top, at y for TA_BASELINE and 3 above y for TA_BOTTOM.
    int baseline = metrics.tmAscent;
    if ((align & TA_BASELINE) == TA_BASELINE) {
        baseline = 0;
    } else if ((align & TA_BASELINE) == TA_BOTTOM) {
        baseline = -metrics.tmDescent;
    }
    cairo_t* cairo = context->BeginDrawing();
    // The origin moves to (x, y) before the turn, so that the text pivots on its reference point;
    // an escapement of 900 runs it straight up.
    cairo_translate(cairo, x, y);
    const LONG escapement = font->LogFont().lfEscapement;
    if (escapement % 3600 != 0) {
        // Tenths of a degree counter-clockwise on the screen, where y grows downwards.
        cairo_rotate(cairo, -escapement * std::numbers::pi / 1800.0);
    }
    // Filled after the turn, so the box turns with the text, and before the text, which it would
    // otherwise cover.
    if (context->m_bkMode == OPAQUE) {
        platform::FillBox(cairo, left, baseline - metrics.tmAscent, left + width,
                          baseline + metrics.tmDescent, context->m_bkColor);
    }
    platform::SetSourceColour(cairo, context->m_textColor);
    run.Draw(cairo, left, baseline);
    cairo_destroy(cairo);
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size) {
    const CFontObject* font = FontOf(platform::ContextFromHandle(dc));
    if (font == nullptr || text == nullptr || size == nullptr) {
        return FALSE;
    }
    const platform::CTextRun run(*font, platform::TextOf(text, count));
    *size = SIZE{run.Width(), font->Metrics().tmHeight};
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    const CFontObject* font = FontOf(platform::ContextFromHandle(dc));
    if (font == nullptr || metrics == nullptr) {
        return FALSE;
    }
    *metrics = font->Metrics();
    return TRUE;
}
