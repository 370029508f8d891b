/*
 * Builds small .bmp files in memory, decodes them and compares each pixel with the colour it was
 * made from. MakeBmp writes the header, palette and rows; Decode runs the decoder and reads the
 * surface back through a device context. The refusal test starts from one good file and damages a
 * single place at a time, so each error message has one cause. CGdiTest checks after each test
 * that no GDI object is left over.
 */
#include "platform/gdi/BmpDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/SurfaceDC.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform_test {
namespace {

using Bytes = std::vector<BYTE>;
using Rows = std::vector<std::vector<std::uint32_t>>;  // top row first

// The platform's 16 standard colours, in palette order.
const std::uint32_t kStandardColours[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Writes the low count bytes of value, lowest first: 0x112233 with a count of 3 becomes 33 22 11.
// The bytes must already exist, as nothing here grows the vector.
void PutLittle(Bytes* bytes, std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        (*bytes)[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
    }
}

// A .bmp file: palette entries (0xRRGGBB) for up to 8 bits, `rows` holding palette
// indices, or 0xRRGGBB colours for 24 bits.
Bytes MakeBmp(int bits, const Rows& rows, const std::vector<std::uint32_t>& palette, bool topDown) {
    // The first row sets the width, so rows must not be empty and its lines must be equally long.
    const auto width = static_cast<int>(rows[0].size());
    const auto height = static_cast<int>(rows.size());
    // Rows are padded to a multiple of 4 bytes. Five pixels of 4 bits are 20 bits: (20 + 31) / 32
    // * 4 = 4 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width * bits) + 31) / 32 * 4;
    // The file header takes 14 bytes, the info header 40 and each palette entry 4; with 16 colours
    // the pixels begin at 118.
    const std::size_t pixelsAt = 14 + 40 + palette.size() * 4;
    Bytes bytes(pixelsAt + stride * rows.size(), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittle(&bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    PutLittle(&bytes, 10, static_cast<std::uint32_t>(pixelsAt), 4);
    PutLittle(&bytes, 14, 40, 4);
    PutLittle(&bytes, 18, static_cast<std::uint32_t>(width), 4);
    // A negative height marks a file whose top row is stored first.
    PutLittle(&bytes, 22, static_cast<std::uint32_t>(topDown ? -height : height), 4);
    PutLittle(&bytes, 26, 1, 2);
    PutLittle(&bytes, 28, static_cast<std::uint32_t>(bits), 2);
    PutLittle(&bytes, 46, static_cast<std::uint32_t>(palette.size()), 4);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        PutLittle(&bytes, 54 + i * 4, palette[i], 3);  // blue, green, red as little-endian
    }
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // Bottom-up files store the last row first: of 4 rows, row 0 goes to place 3.
        const std::size_t stored = topDown ? y : rows.size() - 1 - y;
        const std::size_t rowAt = pixelsAt + stored * stride;
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const std::uint32_t value = rows[y][x];
            const auto bit = x * static_cast<std::size_t>(bits);
            if (bits == 24) {
                PutLittle(&bytes, rowAt + x * 3, value, 3);
            } else {
                // The leftmost pixel takes the highest bits. With 4 bits, pixel 0 is shifted by 4
                // and pixel 1 by 0; with 1 bit, pixel 8 opens the second byte with a shift of 7.
                const auto shift = static_cast<std::size_t>(8 - bits) - bit % 8;  // from the left
                // Pixels sharing a byte are merged into it, which relies on the buffer starting as
                // zeros and on value fitting in bits.
                bytes[rowAt + bit / 8] |= static_cast<BYTE>(value << shift);
            }
        }
    }
    return bytes;
}

// COLORREF keeps red in its lowest byte, the reverse of 0xRRGGBB: 0x102030 becomes 0x302010.
COLORREF ColourOf(std::uint32_t rgb) {
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

// The decoded picture, pixel by pixel as COLORREF, read through a device context.
std::vector<COLORREF> Decode(const Bytes& bytes, int* width, int* height, std::string* error) {
    // On failure the result is empty, width and height stay as they were, and only error tells
    // why.
    cairo_surface_t* surface = platform::DecodeBmp(bytes.data(), bytes.size(), error);
    if (surface == nullptr) {
        return {};
    }
    *width = cairo_image_surface_get_width(surface);
    *height = cairo_image_surface_get_height(surface);
    HDC dc = platform::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, *width, *height});
    std::vector<COLORREF> pixels;
    for (int y = 0; y < *height; ++y) {
        for (int x = 0; x < *width; ++x) {
            pixels.push_back(GetPixel(dc, x, y));
        }
    }
    // The device context draws on the surface, so it goes first.
    platform::DeleteSurfaceDC(dc);
    cairo_surface_destroy(surface);
    return pixels;
}

using BmpDecoderTest = CGdiTest;

// All 16 standard colours in a 4-bit picture of 5 × 4 (odd width: half a byte of padding),
// and the other depths, stored bottom-up and top-down.
TEST_F(BmpDecoderTest, PixelsComeOutInTheirPlaceAndColour) {
    const std::vector<std::uint32_t> standard(std::begin(kStandardColours),
                                              std::end(kStandardColours));
    const Rows sixteen = {
        {0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}, {15, 15, 0, 9, 12}};
    const struct {
        const char* name;
        int bits;
        Rows rows;
        std::vector<std::uint32_t> palette;
    } rows[] = {
        {"4 bits, the standard colours", 4, sixteen, standard},
        {"1 bit",
         1,
         {{0, 1, 1, 0, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
         {0x000000, 0xFFFFFF}},
        {"8 bits", 8, {{0, 1, 2}, {2, 1, 0}}, {0x102030, 0x405060, 0x708090}},
        {"24 bits", 24, {{0x112233, 0x445566}, {0x778899, 0xAABBCC}, {0xDDEEFF, 0x000001}}, {}},
    };
    for (const auto& row : rows) {
        // Both row orders must give the same picture, so the expected pixels do not depend on
        // topDown.
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (topDown ? ", top-down" : ", bottom-up"));
            int width = 0;
            int height = 0;
            std::string error;
            const std::vector<COLORREF> pixels =
                Decode(MakeBmp(row.bits, row.rows, row.palette, topDown), &width, &height, &error);
            // Stops before the sizes and pixels are compared, as they mean nothing after a failed
            // decode.
            ASSERT_EQ(error, "");
            ASSERT_EQ(width, static_cast<int>(row.rows[0].size()));
            ASSERT_EQ(height, static_cast<int>(row.rows.size()));
            std::vector<COLORREF> expected;
            for (const auto& line : row.rows) {
                for (const std::uint32_t value : line) {
                    expected.push_back(ColourOf(row.bits == 24 ? value : row.palette[value]));
                }
            }
            EXPECT_EQ(pixels, expected);
        }
    }
}

TEST_F(BmpDecoderTest, BadFilesAreRefusedWithTheReason) {
    // Two by two pixels with 5 palette entries: the pixels begin at 54 + 20 = 74 and take two rows
    // of 4 bytes, 82 bytes in all.
    const Bytes good = MakeBmp(4, {{1, 2}, {3, 4}}, {0, 1, 2, 3, 4}, false);
    // Works on a copy, so good stays intact for the next row.
    const auto changed = [&good](std::size_t at, std::uint32_t value, int count) {
        Bytes bytes = good;
        PutLittle(&bytes, at, value, count);
        return bytes;
    };
    // The offsets are those MakeBmp writes to. In the last row, size - 4 is byte 78, the start of
    // the picture's top row; 0x0F makes its second pixel index 15, where the palette ends at 4.
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } rows[] = {
        {"empty", {}, "not a BMP file (no BM header)"},
        {"no signature", changed(0, 0x5A5A, 2), "not a BMP file (no BM header)"},
        {"compressed", changed(30, 2, 4), "compressed BMP files are not supported"},
        {"16 bits", changed(28, 16, 2), "unsupported BMP bits per pixel"},
        {"no width", changed(18, 0, 4), "BMP size out of range"},
        {"palette bigger than 4 bits allow", changed(46, 17, 4), "BMP palette cut short"},
        {"pixels cut short", Bytes(good.begin(), good.end() - 1), "BMP pixels cut short"},
        {"index beyond the palette", changed(good.size() - 4, 0x0F, 1),
         "BMP pixel names a colour beyond its palette"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        EXPECT_EQ(platform::DecodeBmp(row.bytes.data(), row.bytes.size(), &error), nullptr);
        EXPECT_EQ(error, row.reason);
    }
}

}  // namespace
}  // namespace platform_test
