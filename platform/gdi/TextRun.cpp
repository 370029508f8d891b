#include "platform/gdi/TextRun.h"

#include <pango/pangocairo.h>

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

CTextRun::CTextRun(const CFontObject& font, std::string_view text)
    : m_font(font), m_size(text.size()), m_layout(pango_layout_new(TextContext())) {
    pango_layout_set_single_paragraph_mode(m_layout, TRUE);
    pango_layout_set_font_description(m_layout, font.Description());
    pango_layout_set_attributes(m_layout, font.Attributes());
    pango_layout_set_text(m_layout, text.data(), static_cast<int>(text.size()));
}

CTextRun::~CTextRun() {
    g_object_unref(m_layout);
}

int CTextRun::Pixels(int pangoUnits) const {
    return static_cast<int>(std::lround(pangoUnits * m_font.XScale() / PANGO_SCALE));
}

int CTextRun::Width() const {
    PangoRectangle logical{};
    pango_layout_get_extents(m_layout, nullptr, &logical);
    return Pixels(logical.width);
}

int CTextRun::EdgeAt(std::size_t index) const {
    if (index >= m_size) {
        return Width();
    }
    PangoRectangle position{};
    pango_layout_index_to_pos(m_layout, static_cast<int>(index), &position);
    return Pixels(position.x);
}

void CTextRun::Draw(cairo_t* cairo, double x, double baseline) const {
    cairo_save(cairo);
    cairo_translate(cairo, x, baseline);
    cairo_scale(cairo, m_font.XScale(), 1.0);
    cairo_move_to(cairo, 0, 0);
    pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(m_layout, 0));
    cairo_restore(cairo);
}

}  // namespace platform
