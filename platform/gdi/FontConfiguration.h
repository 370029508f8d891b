// The process's own fonts: fontconfig loaded from the configuration compiled into this
// library (fonts.conf), never from the user's environment, a Pango font map over it, and
// the one Pango context that every piece of text is laid out in, with fixed font options.
#pragma once

#include <pango/pango.h>

namespace platform {

extern const char* const kFontConfiguration;  // the text of fonts.conf

// The context text is laid out in, made on first use; null when no font could be found
// (the reason is written to stderr once, naming the font folder). UI thread only.
PangoContext* TextContext();

}  // namespace platform
