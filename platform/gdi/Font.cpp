/*
 * Turns a LOGFONT into what text drawing needs: a Pango description, a TEXTMETRIC and an attribute
 * list. Realise runs Measure once and keeps its verdict. Measure loads the face at a throwaway
 * size, reads its design figures straight from the font tables, derives the em size and metrics
 * from them, then loads the font again at its final size. The metrics, description and attributes
 * may be used only after Realise has returned true.
 */
#include "platform/gdi/Font.h"

#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/gdi/FontConfiguration.h"

namespace platform {
namespace {

constexpr int kDefaultCellHeight = 16;  // a height of 0: the system font's

// The face's design figures, in font units, from its OS/2, hhea and head tables.
struct CFaceFigures {
    double unitsPerEm = 2048;
    double winAscent = 0;
    double winDescent = 0;
    double averageWidth = 0;
    double widestAdvance = 0;
    double lineGap = 0;
    double typoAscender = 0;
    double typoDescender = 0;
};

// Reads `count` bytes, highest first. A missing or short table gives 0, which Measure relies on to
// reject a face. The bytes FF 38 give -200 when signed and 65336 when not.
std::int32_t BigEndian(hb_blob_t* blob, unsigned offset, int count, bool signedValue) {
    unsigned length = 0;
    const auto* bytes = reinterpret_cast<const BYTE*>(hb_blob_get_data(blob, &length));
    if (bytes == nullptr || offset + static_cast<unsigned>(count) > length) {
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[offset + static_cast<unsigned>(i)];
    }
    if (signedValue && count == 2) {
        return static_cast<std::int16_t>(value);
    }
    return static_cast<std::int32_t>(value);
}

// The HarfBuzz font and face belong to `font` and are not released here; each table blob is a
// reference of our own and must be destroyed.
CFaceFigures FiguresOf(PangoFont* font) {
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
    CFaceFigures figures;
    figures.unitsPerEm = hb_face_get_upem(face);
    hb_blob_t* os2 = hb_face_reference_table(face, HB_TAG('O', 'S', '/', '2'));
    figures.averageWidth = BigEndian(os2, 2, 2, true);
    figures.winAscent = BigEndian(os2, 74, 2, false);
    figures.winDescent = BigEndian(os2, 76, 2, false);
    hb_blob_destroy(os2);
    hb_blob_t* hhea = hb_face_reference_table(face, HB_TAG('h', 'h', 'e', 'a'));
    // Despite the field names, these come from hhea. The descender is signed, normally negative,
    // so Measure subtracts it to get a height.
    figures.typoAscender = BigEndian(hhea, 4, 2, true);
    figures.typoDescender = BigEndian(hhea, 6, 2, true);
    figures.lineGap = BigEndian(hhea, 8, 2, true);
    figures.widestAdvance = BigEndian(hhea, 10, 2, false);
    hb_blob_destroy(hhea);
    return figures;
}

LONG Round(double value) {
    return static_cast<LONG>(std::lround(value));
}

// Families as the platform reports them in tmPitchAndFamily: vector, TrueType, and the
// bit that (despite its name) says the pitch is variable.
BYTE PitchAndFamilyOf(const char* family) {
    constexpr BYTE kVariableVectorTrueType = 0x07;
    constexpr BYTE kFixedVectorTrueType = 0x06;
    const std::string name = family == nullptr ? "" : family;
    if (name.find("Mono") != std::string::npos) {
        return FF_MODERN | kFixedVectorTrueType;
    }
    // "Sans Serif" contains "Serif" too, hence the second test; without it such a family would be
    // reported as roman.
    if (name.find("Serif") != std::string::npos && name.find("Sans") == std::string::npos) {
        return FF_ROMAN | kVariableVectorTrueType;
    }
    return FF_SWISS | kVariableVectorTrueType;
}

}  // namespace

CFontObject::CFontObject(const LOGFONT& font, bool stock)
    : CGdiObject(OBJ_FONT, stock), m_logFont(font) {
    // The caller's name may fill the whole array; Measure passes it on as a C string, so it must
    // end somewhere.
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
}

CFontObject::~CFontObject() {
    // A Measure that failed midway leaves the description set and the attributes null, so each is
    // checked by itself.
    if (m_description != nullptr) {
        pango_font_description_free(m_description);
    }
    if (m_attributes != nullptr) {
        pango_attr_list_unref(m_attributes);
    }
}

bool CFontObject::Realise() {
    if (!m_tried) {
        // Set before measuring, so a failure is remembered as well. A second Measure would
        // overwrite m_description and leak the first.
        m_tried = true;
        PangoContext* context = TextContext();
        m_realised = context != nullptr && Measure(context);
    }
    return m_realised;
}

bool CFontObject::Measure(PangoContext* context) {
    const LOGFONT& font = m_logFont;
    m_description = pango_font_description_new();
    pango_font_description_set_family(m_description,
                                      font.lfFaceName[0] == '\0' ? "System" : font.lfFaceName);
    const LONG weight = font.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(font.lfWeight, 1000);
    pango_font_description_set_weight(m_description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(m_description,
                                     font.lfItalic != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // The face's figures first, at any size: they decide the em size of a cell height.
    pango_font_description_set_absolute_size(m_description, 100.0 * PANGO_SCALE);
    PangoFont* probe = pango_context_load_font(context, m_description);
    if (probe == nullptr) {
        return false;
    }
    const CFaceFigures figures = FiguresOf(probe);
    g_object_unref(probe);
    const double cellUnits = figures.winAscent + figures.winDescent;
    // Also the way out for a face without a usable OS/2 table, and it keeps the divisions below
    // from dividing by zero.
    if (cellUnits <= 0 || figures.unitsPerEm <= 0) {
        return false;
    }
    const LONG height = font.lfHeight == 0 ? kDefaultCellHeight : font.lfHeight;
    const double perUnitOfCell = 1.0 / cellUnits;
    LONG em = 0;
    LONG ascent = 0;
    LONG descent = 0;
    // Take 2048 units per em, ascent 1854 and descent 434. Height -16 means em 16, ascent 14 and
    // descent 3, a cell of 17. Height 16 means em 14, ascent 13 and descent 3.
    if (height < 0) {
        em = -height;
        ascent = Round(figures.winAscent * em / figures.unitsPerEm);
        descent = Round(figures.winDescent * em / figures.unitsPerEm);
    } else {
        em = std::max<LONG>(1, Round(height * figures.unitsPerEm * perUnitOfCell));
        ascent = Round(height * figures.winAscent * perUnitOfCell);
        // The remainder rather than a rounding of its own, so that the cell is exactly the height
        // asked for.
        descent = height - ascent;
    }
    // Uses the rounded em, so the widths agree with the size the font is drawn at.
    const double pixelsPerUnit = em / figures.unitsPerEm;
    pango_font_description_set_absolute_size(m_description, em * static_cast<double>(PANGO_SCALE));

    TEXTMETRIC& metrics = m_metrics;
    metrics.tmAscent = ascent;
    metrics.tmDescent = descent;
    metrics.tmHeight = ascent + descent;
    metrics.tmInternalLeading = metrics.tmHeight - em;
    const double typoHeight = figures.typoAscender - figures.typoDescender + figures.lineGap;
    metrics.tmExternalLeading = std::max<LONG>(0, Round((typoHeight - cellUnits) * pixelsPerUnit));
    // At least 1, because the scale below divides by it.
    const LONG naturalWidth = std::max<LONG>(1, Round(figures.averageWidth * pixelsPerUnit));
    metrics.tmAveCharWidth = font.lfWidth > 0 ? font.lfWidth : naturalWidth;
    // Width 12 on a face whose natural average is 6 gives a scale of 2.
    m_xScale = font.lfWidth > 0 ? static_cast<double>(font.lfWidth) / naturalWidth : 1.0;
    metrics.tmMaxCharWidth = Round(figures.widestAdvance * pixelsPerUnit * m_xScale);
    metrics.tmWeight = weight;
    // Matches the 96 dpi that MakeContext sets on the font map and context.
    metrics.tmDigitizedAspectX = 96;
    metrics.tmDigitizedAspectY = 96;
    metrics.tmFirstChar = 0x20;
    metrics.tmLastChar = 0xFF;
    metrics.tmDefaultChar = 0x1F;
    metrics.tmBreakChar = 0x20;
    metrics.tmItalic = font.lfItalic;
    metrics.tmUnderlined = font.lfUnderline;
    metrics.tmStruckOut = font.lfStrikeOut;
    metrics.tmCharSet = font.lfCharSet;

    // Pango may substitute another family for the one requested, so the pitch and family are taken
    // from the font it found.
    PangoFont* realised = pango_context_load_font(context, m_description);
    if (realised == nullptr) {
        return false;
    }
    PangoFontDescription* found = pango_font_describe(realised);
    metrics.tmPitchAndFamily = PitchAndFamilyOf(pango_font_description_get_family(found));
    // Frees the family name read above too, so this must come after its use.
    pango_font_description_free(found);
    g_object_unref(realised);

    // The platform neither kerns nor joins letters: each character keeps its own advance.
    m_attributes = pango_attr_list_new();
    pango_attr_list_insert(m_attributes, pango_attr_font_features_new("-kern, -liga, -clig"));
    // The list takes ownership of each attribute inserted; releasing the list in the destructor is
    // enough.
    if (font.lfUnderline != 0) {
        pango_attr_list_insert(m_attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    if (font.lfStrikeOut != 0) {
        pango_attr_list_insert(m_attributes, pango_attr_strikethrough_new(TRUE));
    }
    return true;
}

}  // namespace platform

// Realises at once, so that a font that cannot be loaded yields null here instead of a handle that
// fails at drawing.
HFONT CreateFontIndirect(const LOGFONT* font) {
    if (font == nullptr) {
        return nullptr;
    }
    auto* object = new platform::CFontObject(*font, false);
    if (!object->Realise()) {
        delete object;
        return nullptr;
    }
    return static_cast<HFONT>(object->Handle());
}
