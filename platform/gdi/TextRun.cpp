/*
 * Lays a string out with Pango as one line, replaces the glyph advances by hinted whole-pixel ones
 * and records where each byte's character starts. The constructor does all of this once; measuring
 * reads the recorded edges, and drawing shows the same adjusted line, so the two agree. Edges stay
 * in unscaled Pango units, and the font's horizontal scale is applied only on the way out.
 */
#include "platform/gdi/TextRun.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/FontConfiguration.h"

namespace platform {

std::string_view TextOf(LPCSTR text, int count) {
    if (text == nullptr) {
        return {};
    }
    return count < 0 ? std::string_view(text)
                     : std::string_view(text, static_cast<std::size_t>(count));
}

namespace {

// Gives every glyph of the line its hinted advance and returns where each byte's character
// starts: glyphs are in visual order, which for this left-to-right text is byte order.
std::vector<int> UseHintedAdvances(PangoLayoutLine* line, std::size_t size) {
    // -1 marks a byte at which no cluster starts. For a two-byte character 7 pixels wide and a
    // one-byte one 6 wide, the edges in pixels go from {0, -1, 7, 13} to {0, 0, 7, 13}.
    std::vector<int> edges(size + 1, -1);
    int x = 0;
    for (GSList* run = line->runs; run != nullptr; run = run->next) {
        const auto* item = static_cast<PangoGlyphItem*>(run->data);
        cairo_scaled_font_t* font =
            pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->item->analysis.font));
        PangoGlyphString* glyphs = item->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            PangoGlyphInfo& glyph = glyphs->glyphs[i];
            // Glyphs the font lacks keep the width Pango gave them, since their flagged number is
            // no glyph index of the font.
            if (font != nullptr && (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0) {
                cairo_glyph_t one{glyph.glyph, 0, 0};
                cairo_text_extents_t extents{};
                cairo_scaled_font_glyph_extents(font, &one, 1, &extents);
                glyph.geometry.width =
                    static_cast<int>(std::lround(extents.x_advance)) * PANGO_SCALE;
            }
            // Cluster offsets count from the start of the item, so the item's own offset makes
            // them byte positions in the whole text.
            const int cluster = item->item->offset + glyphs->log_clusters[i];
            const auto byte = static_cast<std::size_t>(cluster);
            // When a cluster has several glyphs, the first one sets its start.
            if (byte < size && edges[byte] < 0) {
                edges[byte] = x;
            }
            x += glyph.geometry.width;
        }
    }
    edges[size] = x;
    // Bytes inside a character (or a cluster) start where the character does.
    for (std::size_t byte = 0; byte < size; ++byte) {
        if (edges[byte] < 0) {
            edges[byte] = byte == 0 ? 0 : edges[byte - 1];
        }
    }
    return edges;
}

}  // namespace

// The run keeps a reference to `font`, which must therefore outlive it.
CTextRun::CTextRun(const CFontObject& font, std::string_view text)
    : m_font(font), m_layout(pango_layout_new(TextContext())) {
    pango_layout_set_single_paragraph_mode(m_layout, TRUE);
    pango_layout_set_font_description(m_layout, font.Description());
    pango_layout_set_attributes(m_layout, font.Attributes());
    pango_layout_set_text(m_layout, text.data(), static_cast<int>(text.size()));
    // The advances are changed inside the layout's own line, which Draw fetches again. Changing
    // the layout after this would make Pango build new lines with its own advances.
    m_edges = UseHintedAdvances(pango_layout_get_line(m_layout, 0), text.size());
}

CTextRun::~CTextRun() {
    g_object_unref(m_layout);
}

int CTextRun::Pixels(int pangoUnits) const {
    // Rounds the summed position, not each advance: edges at 3 and 6 pixels with a scale of 0.5
    // become 2 and 3.
    return static_cast<int>(std::lround(pangoUnits * m_font.XScale() / PANGO_SCALE));
}

int CTextRun::Width() const {
    return Pixels(m_edges.back());
}

int CTextRun::EdgeAt(std::size_t index) const {
    // An index past the end gives the width; the edges hold at least that one value, even for
    // empty text.
    return Pixels(m_edges[std::min(index, m_edges.size() - 1)]);
}

void CTextRun::Draw(cairo_t* cairo, double x, double baseline) const {
    cairo_save(cairo);
    cairo_translate(cairo, x, baseline);
    // Scaling after the move stretches the run from its left end and leaves its height alone.
    cairo_scale(cairo, m_font.XScale(), 1.0);
    cairo_move_to(cairo, 0, 0);
    pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(m_layout, 0));
    cairo_restore(cairo);
}

}  // namespace platform
