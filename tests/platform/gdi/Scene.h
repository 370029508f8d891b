// A picture with text in a few fonts and sizes, and a digest of its pixels: painted in
// the test process and, by quillmoss_gdi_picture, in processes of other environments.
#pragma once

#include <cstdint>

namespace platform_test {

// FNV-1a over the picture's pixels; 0 when it could not be painted.
std::uint64_t PaintSceneDigest();

}  // namespace platform_test
