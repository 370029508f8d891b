// One run of text in one font on one line, without tabs or line breaks: its width, where
// each of its characters starts, and drawing it on a baseline. Each glyph advances by its
// hinted width in whole pixels, as on the platform (Pango's own advances are the unhinted
// ones rounded, a pixel wider here and there), and advances add up, so a piece of a run
// is as wide as its edges say.
#pragma once

// Our types before Pango: GLib defines TRUE and FALSE as macros.
#include "platform/gdi/Font.h"

#include <cairo.h>
#include <pango/pango.h>

#include <string_view>
#include <vector>

namespace platform {

// `count` bytes of `text`, or up to its NUL when `count` is negative; empty for null.
std::string_view TextOf(LPCSTR text, int count);

class CTextRun {
public:
    // `font` must be realised.
    CTextRun(const CFontObject& font, std::string_view text);
    ~CTextRun();
    CTextRun(const CTextRun&) = delete;
    CTextRun& operator=(const CTextRun&) = delete;

    int Width() const;
    // Where the character holding byte `index` starts; Width() for the end of the text.
    int EdgeAt(std::size_t index) const;
    // Draws in the cairo context's source colour, the run's left end at (x, baseline).
    void Draw(cairo_t* cairo, double x, double baseline) const;

private:
    int Pixels(int pangoUnits) const;

    const CFontObject& m_font;
    PangoLayout* m_layout;
    // Where each character starts (Pango units, unscaled), by byte; the run's width last.
    std::vector<int> m_edges;
};

}  // namespace platform
