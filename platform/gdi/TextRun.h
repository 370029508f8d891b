// One run of text in one font on one line, without tabs or line breaks: its width, where
// each of its characters starts, and drawing it on a baseline. Advances are whole pixels
// and add up, as the platform's are, so a piece of a run is as wide as its edges say.
#pragma once

// Our types before Pango: GLib defines TRUE and FALSE as macros.
#include "platform/gdi/Font.h"

#include <cairo.h>
#include <pango/pango.h>

#include <string_view>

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
    std::size_t m_size;
    PangoLayout* m_layout;
};

}  // namespace platform
