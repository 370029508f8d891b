/*
 * Loads bitmaps from the resources linked into the test program itself and checks what LoadBitmap
 * returns. The good bitmap is selected into a memory device context and read back pixel by pixel;
 * the bad ones must give a null handle and an error code that tells a missing resource from an
 * unusable one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Modules.h"
#include "platform/kernel/Resources.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform_test {
namespace {

using LoadBitmapTest = CGdiTest;

// Bitmap 1 of this program's resources (bitmaps.rc): 5 × 3 pixels, 4 bits, the standard
// palette: red, blue, white, black, lime / maroon, green, olive, navy, purple / teal,
// silver, grey, yellow, fuchsia.
TEST_F(LoadBitmapTest, FromTheModulesResources) {
    HBITMAP bitmap = LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(1));
    ASSERT_NE(bitmap, nullptr);
    BITMAP size{};
    GetObject(bitmap, sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 5);
    EXPECT_EQ(size.bmHeight, 3);
    // GetPixel reads through a device context, so the bitmap has to be selected into one first.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const std::vector<COLORREF> expected = {
        RGB(255, 0, 0),     RGB(0, 0, 255),   RGB(255, 255, 255), RGB(0, 0, 0),
        RGB(0, 255, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128),   RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 255, 0), RGB(255, 0, 255)};
    // Read row by row from the top, so pixel (x, y) is entry y * 5 + x: maroon at (0, 1) is entry
    // 5. Rows loaded upside down would put teal first.
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            pixels.push_back(GetPixel(dc, x, y));
        }
    }
    EXPECT_EQ(pixels, expected);
    // The bitmap must leave the context before it is deleted, or DeleteObject refuses it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(LoadBitmapTest, MissingOrUnreadableBitmapsGiveNoBitmap) {
    const struct {
        WORD id;
        DWORD error;
    } rows[] = {
        {3, ERROR_RESOURCE_NAME_NOT_FOUND},  // there is no bitmap 3
        {2, ERROR_RESOURCE_DATA_NOT_FOUND},  // bitmap 2 is text
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // Cleared for each row, so an error left by the row before cannot pass for this one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(row.id)), nullptr);
        EXPECT_EQ(GetLastError(), row.error);
    }
}

}  // namespace
}  // namespace platform_test
