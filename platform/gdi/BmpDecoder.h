// Reading the bytes of a .bmp file (file header, info header, palette, pixel rows) into an
// image surface of this layer's pixel format.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <string>

#include "platform/kernel/Types.h"

namespace platform {

// Uncompressed files of 1, 4, 8 (with their palettes), 24 or 32 bits per pixel, rows
// bottom-up (positive height) or top-down (negative). Null when the bytes are no such
// file, with the reason in words in `error`.
cairo_surface_t* DecodeBmp(const BYTE* bytes, std::size_t size, std::string* error);

}  // namespace platform
