/*
 * Turns the bytes of an uncompressed BMP file into a Cairo image surface. DecodeBmp checks the
 * headers, then the palette, then the extent of the pixel rows, and creates the surface only when
 * all of that fits in the data. CReader does the bounds test and the little-endian reads
 * separately, so a range must pass Has before Little or At touches it. PixelOf then converts pixel
 * by pixel without further checks of the row.
 */
#include "platform/gdi/BmpDecoder.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/gdi/SurfaceDC.h"

namespace platform {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;  // and the longer versions that extend it
constexpr DWORD kUncompressed = 0;

class CReader {
public:
    CReader(const BYTE* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
    bool Has(std::size_t offset, std::size_t count) const {
        // Written as a subtraction because `offset + count` could wrap around for huge values
        // taken from the file.
        return offset <= m_size && count <= m_size - offset;
    }
    std::uint32_t Little(std::size_t offset, int count) const {
        std::uint32_t value = 0;
        // Starts at the last byte, which is the most significant: the bytes 42 4D give 0x4D42. At
        // most 4 bytes fit the result.
        for (int i = count - 1; i >= 0; --i) {
            value = (value << 8) | m_bytes[offset + static_cast<std::size_t>(i)];
        }
        return value;
    }
    const BYTE* At(std::size_t offset) const { return m_bytes + offset; }

private:
    const BYTE* m_bytes;
    std::size_t m_size;
};

cairo_surface_t* Fail(std::string* error, const char* reason) {
    if (error != nullptr) {
        *error = reason;
    }
    return nullptr;
}

// The colour of pixel `x` of a row, as Cairo's xRGB.
std::uint32_t PixelOf(const BYTE* row, int x, int bits, const std::vector<std::uint32_t>& palette,
                      bool* badIndex) {
    const auto column = static_cast<std::size_t>(x);
    std::size_t index = 0;
    switch (bits) {
        case 24:
        case 32: {
            // Pixels are stored blue, green, red; the fourth byte of a 32-bit pixel is ignored.
            const BYTE* pixel = row + column * static_cast<std::size_t>(bits / 8);
            return (std::uint32_t{pixel[2]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[0];
        }
        case 8:
            index = row[column];
            break;
        case 4:
            // The left pixel of a pair is in the high half: 0x3A gives 3, then 10.
            index = (row[column / 2] >> (column % 2 == 0 ? 4 : 0)) & 0x0F;
            break;
        default:  // 1
            // The leftmost pixel is the top bit, so 0x80 sets just the first of eight.
            index = (row[column / 8] >> (7 - column % 8)) & 0x01;
            break;
    }
    if (index >= palette.size()) {
        *badIndex = true;
        return 0;
    }
    return palette[index];
}

}  // namespace

cairo_surface_t* DecodeBmp(const BYTE* bytes, std::size_t size, std::string* error) {
    const CReader file(bytes, size);
    // The fixed offsets read below all lie within these first 54 bytes, so this one test covers
    // them.
    if (bytes == nullptr || !file.Has(0, kFileHeaderSize + kInfoHeaderSize) ||
        file.Little(0, 2) != 0x4D42) {
        return Fail(error, "not a BMP file (no BM header)");
    }
    const std::size_t pixelsAt = file.Little(10, 4);
    const std::size_t headerSize = file.Little(kFileHeaderSize, 4);
    const auto width = static_cast<std::int32_t>(file.Little(18, 4));
    const auto height = static_cast<std::int32_t>(file.Little(22, 4));
    const auto bits = static_cast<int>(file.Little(28, 2));
    const DWORD compression = file.Little(30, 4);
    std::size_t colours = file.Little(46, 4);
    if (headerSize < kInfoHeaderSize || file.Little(26, 2) != 1) {
        return Fail(error, "unsupported BMP header");
    }
    if (compression != kUncompressed) {
        return Fail(error, "compressed BMP files are not supported");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return Fail(error, "unsupported BMP bits per pixel");
    }
    // The lower bound also makes it possible to negate a top-down height without overflow.
    constexpr std::int32_t kLargest = 1 << 15;
    if (width <= 0 || width > kLargest || height == 0 || height > kLargest || height < -kLargest) {
        return Fail(error, "BMP size out of range");
    }
    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        const std::size_t most = std::size_t{1} << bits;
        // Zero stands for the full palette, which is 256 entries at 8 bits.
        colours = colours == 0 ? most : colours;
        const std::size_t paletteAt = kFileHeaderSize + headerSize;
        if (colours > most || !file.Has(paletteAt, colours * 4)) {
            return Fail(error, "BMP palette cut short");
        }
        for (std::size_t i = 0; i < colours; ++i) {
            // Entries are 4 bytes apart but 3 are read; as a little-endian number they are already
            // 0xRRGGBB, the layout of the target pixels.
            palette.push_back(file.Little(paletteAt + i * 4, 3));  // blue, green, red
        }
    }
    const auto rows = static_cast<std::size_t>(height < 0 ? -height : height);
    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 *
    // 4 gives 12 bytes, 3 of them padding.
    const std::size_t stride =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
    if (!file.Has(pixelsAt, stride * rows)) {
        return Fail(error, "BMP pixels cut short");
    }
    cairo_surface_t* surface = CreateImageSurface(width, static_cast<int>(rows));
    if (surface == nullptr) {
        return Fail(error, "no memory for the bitmap");
    }
    BYTE* data = cairo_image_surface_get_data(surface);
    // Cairo chooses its own row length, so the target rows are stepped by this and the file's rows
    // by `stride`.
    const auto surfaceStride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    bool badIndex = false;
    for (std::size_t y = 0; y < rows; ++y) {
        // Rows are stored from the bottom up unless the height is negative.
        const std::size_t stored = height < 0 ? y : rows - 1 - y;
        const BYTE* row = file.At(pixelsAt + stored * stride);
        auto* target = reinterpret_cast<std::uint32_t*>(data + y * surfaceStride);
        for (int x = 0; x < width; ++x) {
            target[x] = PixelOf(row, x, bits, palette, &badIndex);
        }
    }
    // Cairo has to be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(surface);
    // PixelOf sets the flag and goes on with 0, so the check can wait until the loop is done; one
    // bad index rejects the whole picture.
    if (badIndex) {
        cairo_surface_destroy(surface);
        return Fail(error, "BMP pixel names a colour beyond its palette");
    }
    return surface;
}

}  // namespace platform
