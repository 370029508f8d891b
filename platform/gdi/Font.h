// A font object: the LOGFONT it was made from and, once realised, the Pango font that
// draws it with the platform's sizes (a negative height is the em size in pixels, a
// positive one the cell height, ascent plus descent) and its TEXTMETRIC.
#pragma once

// Our types before Pango: GLib defines TRUE and FALSE as macros.
#include "platform/gdi/GdiObject.h"

#include <pango/pango.h>

namespace platform {

class CFontObject : public CGdiObject {
public:
    CFontObject(const LOGFONT& font, bool stock);
    ~CFontObject() override;
    CFontObject(const CFontObject&) = delete;
    CFontObject& operator=(const CFontObject&) = delete;

    const LOGFONT& LogFont() const { return m_logFont; }

    // Finds the face and works out the metrics on first use; false when there is no font.
    bool Realise();

    // Valid once realised.
    const TEXTMETRIC& Metrics() const { return m_metrics; }
    const PangoFontDescription* Description() const { return m_description; }
    PangoAttrList* Attributes() const { return m_attributes; }
    // Horizontal scale that a LOGFONT width other than 0 asks for; 1 otherwise.
    double XScale() const { return m_xScale; }

private:
    bool Measure(PangoContext* context);

    LOGFONT m_logFont;
    bool m_tried = false;
    bool m_realised = false;
    TEXTMETRIC m_metrics{};
    PangoFontDescription* m_description = nullptr;
    PangoAttrList* m_attributes = nullptr;
    double m_xScale = 1.0;
};

}  // namespace platform
