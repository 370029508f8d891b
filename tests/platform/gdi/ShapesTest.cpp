/*
 * Checks which pixels the drawing calls touch, down to the edges. A table of shapes is drawn one
 * by one on fresh canvases and probed just inside and just outside each border; further tests
 * cover coordinates off the device, a device context placed and clipped on a larger surface, and
 * BitBlt between and within bitmaps. Unpainted pixels are compared with the ground colour of the
 * canvas, or with black on a bare surface.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SurfaceDC.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform_test {
namespace {

using ShapesTest = CGdiTest;

constexpr COLORREF kBlue = RGB(0, 0, 255);

// A place and the colour expected there, used for the shapes and for the copied bitmap alike.
struct CPixel {
    int x;
    int y;
    COLORREF colour;
};

// Each shape on a 30 × 20 canvas, with a red brush and the black pen selected unless the
// row selects others, and the pixels at its edges.
TEST_F(ShapesTest, EdgesOfRectanglesAndLines) {
    const struct {
        const char* name;
        // The brush is passed for the calls that take one directly, FillRect and FrameRect;
        // Rectangle uses whatever is selected in the context.
        std::function<void(HDC, HBRUSH)> draw;
        std::vector<CPixel> pixels;
    } rows[] = {
        {"FillRect covers right and bottom exclusive",
         [](HDC dc, HBRUSH brush) {
             const RECT box{10, 10, 20, 15};
             FillRect(dc, &box, brush);
         },
         {{10, 10, kRed}, {19, 14, kRed}, {20, 14, kGround}, {19, 15, kGround}, {9, 10, kGround}}},
        {"FillRect of an inverted rectangle draws nothing",
         [](HDC dc, HBRUSH brush) {
             // Right is less than left and bottom less than top. The corners are not swapped into
             // order, so the middle stays untouched.
             const RECT box{20, 15, 10, 10};
             FillRect(dc, &box, brush);
         },
         {{15, 12, kGround}}},
        {"Rectangle with the null pen stops a pixel short",
         [](HDC dc, HBRUSH) {
             // FillRect on the same box reaches x = 19 and y = 14; here the fill ends at x = 18
             // and y = 13. The stock pen stays selected, and the loop below puts the earlier one
             // back.
             SelectObject(dc, GetStockObject(NULL_PEN));
             Rectangle(dc, 10, 10, 20, 15);
         },
         {{10, 10, kRed}, {18, 13, kRed}, {19, 13, kGround}, {18, 14, kGround}}},
        {"Rectangle with a pen: outline inside, brush within",
         [](HDC dc, HBRUSH) { Rectangle(dc, 10, 10, 20, 15); },
         {{10, 10, kBlack},
          {19, 14, kBlack},
          {19, 12, kBlack},
          {11, 11, kRed},
          {18, 13, kRed},
          {20, 15, kGround}}},
        {"Rectangle with the null brush leaves the inside",
         [](HDC dc, HBRUSH) {
             SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 10, 10, 20, 15);
         },
         {{10, 10, kBlack}, {11, 11, kGround}}},
        {"FrameRect is one pixel inside the rectangle",
         [](HDC dc, HBRUSH brush) {
             const RECT box{10, 10, 20, 15};
             FrameRect(dc, &box, brush);
         },
         {{10, 10, kRed}, {19, 14, kRed}, {19, 11, kRed}, {11, 11, kGround}, {20, 14, kGround}}},
        {"a horizontal line leaves out its end point",
         [](HDC dc, HBRUSH) {
             MoveToEx(dc, 10, 5, nullptr);
             LineTo(dc, 20, 5);
         },
         {{10, 5, kBlack}, {19, 5, kBlack}, {20, 5, kGround}, {15, 4, kGround}, {15, 6, kGround}}},
        {"a diagonal line one pixel a step",
         [](HDC dc, HBRUSH) {
             MoveToEx(dc, 10, 10, nullptr);
             LineTo(dc, 14, 14);
         },
         {{10, 10, kBlack}, {13, 13, kBlack}, {14, 14, kGround}, {11, 10, kGround}}},
        {"lines join at the current position, a coloured pen",
         [](HDC dc, HBRUSH) {
             HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
             HGDIOBJ previous = SelectObject(dc, pen);
             // The first line leaves out its end point (2, 6), and the second paints it as its own
             // start, so the corner has no gap. The last end point, (6, 6), stays unpainted.
             MoveToEx(dc, 2, 2, nullptr);
             LineTo(dc, 2, 6);
             LineTo(dc, 6, 6);
             // The pen belongs to this row, so it has to be deselected here before it can be
             // deleted.
             SelectObject(dc, previous);
             DeleteObject(pen);
         },
         {{2, 2, kBlue}, {2, 5, kBlue}, {2, 6, kBlue}, {5, 6, kBlue}, {6, 6, kGround}}},
        {"the viewport origin moves logical coordinates",
         [](HDC dc, HBRUSH brush) {
             // With the origin at (5, 3), the logical box from (0, 0) to (2, 2) covers device x 5
             // to 6 and y 3 to 4.
             SetViewportOrgEx(dc, 5, 3, nullptr);
             const RECT box{0, 0, 2, 2};
             FillRect(dc, &box, brush);
         },
         {{5, 3, kRed}, {6, 4, kRed}, {7, 4, kGround}, {0, 0, kGround}}},
        {"SetPixel sets one pixel",
         [](HDC dc, HBRUSH) { EXPECT_EQ(SetPixel(dc, 3, 4, kBlue), kBlue); },
         {{3, 4, kBlue}, {4, 4, kGround}, {3, 5, kGround}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CCanvas canvas(30, 20);
        HBRUSH brush = CreateSolidBrush(kRed);
        HGDIOBJ previousBrush = SelectObject(canvas.Dc(), brush);
        HGDIOBJ previousPen = SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
        row.draw(canvas.Dc(), brush);
        // GetPixel takes logical coordinates too. Without this reset, the row that moves the
        // origin would be probed 5 pixels right and 3 down of the places listed.
        SetViewportOrgEx(canvas.Dc(), 0, 0, nullptr);
        for (const CPixel& pixel : row.pixels) {
            EXPECT_EQ(GetPixel(canvas.Dc(), pixel.x, pixel.y), pixel.colour)
                << "at " << pixel.x << ", " << pixel.y;
        }
        // A row may have selected other objects, so both originals are put back whatever is
        // current. After that no context holds the red brush and it can be deleted.
        SelectObject(canvas.Dc(), previousBrush);
        SelectObject(canvas.Dc(), previousPen);
        DeleteObject(brush);
    }
}

// Valid places run from (0, 0) to (3, 2), and each refused one is a single step outside. The last
// check shows that the refused SetPixel was not moved to the nearest corner.
TEST_F(ShapesTest, PixelsOutsideTheDeviceAreInvalid) {
    CCanvas canvas(4, 3);
    EXPECT_EQ(canvas.At(4, 0), CLR_INVALID);
    EXPECT_EQ(canvas.At(0, -1), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.Dc(), 0, 3, kRed), CLR_INVALID);
    EXPECT_EQ(canvas.At(3, 2), kGround);
}

// A window's device context: its (0, 0) at the window's place on the surface, nothing
// drawn outside the clip, GetPixel in the window's own coordinates.
TEST_F(ShapesTest, SurfaceDeviceContextDrawsAtItsOriginWithinItsClip) {
    cairo_surface_t* surface = platform::CreateImageSurface(40, 30);
    // Both the origin and the clip are given in surface coordinates, so the window's own pixels
    // run from (0, 0) to (9, 9).
    HDC window = platform::CreateSurfaceDC(surface, POINT{10, 5}, RECT{10, 5, 20, 15});
    HBRUSH brush = CreateSolidBrush(kRed);
    const RECT everything{-100, -100, 100, 100};
    FillRect(window, &everything, brush);
    EXPECT_EQ(GetPixel(window, 0, 0), kRed);
    EXPECT_EQ(GetPixel(window, 9, 9), kRed);
    EXPECT_EQ(GetPixel(window, 10, 9), CLR_INVALID);
    // A second context over the entire surface shows where the window's drawing really landed,
    // including places the window itself cannot read.
    HDC whole = platform::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 40, 30});
    EXPECT_EQ(GetPixel(whole, 10, 5), kRed);
    EXPECT_EQ(GetPixel(whole, 19, 14), kRed);
    EXPECT_EQ(GetPixel(whole, 20, 14), kBlack);
    EXPECT_EQ(GetPixel(whole, 9, 5), kBlack);
    // A clip rectangle narrows the clip further, in logical coordinates.
    HBRUSH blue = CreateSolidBrush(kBlue);
    // Logical (0, 0) is now surface (11, 6), so the clip rectangle of 3 by 2 covers surface x 11
    // to 13 and y 6 to 7. Only that part of the large fill turns blue.
    SetViewportOrgEx(window, 1, 1, nullptr);
    EXPECT_EQ(IntersectClipRect(window, 0, 0, 3, 2), SIMPLEREGION);
    FillRect(window, &everything, blue);
    EXPECT_EQ(GetPixel(whole, 11, 6), kBlue);
    EXPECT_EQ(GetPixel(whole, 13, 7), kBlue);
    EXPECT_EQ(GetPixel(whole, 14, 7), kRed);
    EXPECT_EQ(GetPixel(whole, 13, 8), kRed);
    EXPECT_EQ(GetPixel(whole, 10, 5), kRed);
    // This is surface (14, 7), which is still red, yet reading it through the window fails: the
    // clip limits GetPixel as well as drawing.
    EXPECT_EQ(GetPixel(window, 3, 1), CLR_INVALID);  // outside the clip now
    // The new rectangle is surface pixel (16, 11), which does not meet the present clip, so
    // nothing remains of it.
    EXPECT_EQ(IntersectClipRect(window, 5, 5, 6, 6), NULLREGION);
    DeleteObject(blue);
    // Both contexts go before the surface they draw on is destroyed.
    platform::DeleteSurfaceDC(whole);
    platform::DeleteSurfaceDC(window);
    DeleteObject(brush);
    cairo_surface_destroy(surface);
}

// Source pixels land shifted by the difference of the two points; what lies outside the
// source is not copied; a copy within one bitmap sees the pixels as they were.
TEST_F(ShapesTest, BitBltCopiesExactPixels) {
    CCanvas source(8, 8);
    // Each diagonal pixel gets its own red value, from 0 to 210, so a copied pixel tells which
    // source pixel it came from.
    for (int i = 0; i < 8; ++i) {
        SetPixel(source.Dc(), i, i, RGB(static_cast<BYTE>(i * 30), 7, 200));
    }
    CCanvas target(20, 20, kWhite);
    // Ten by ten pixels are asked for, but from (2, 1) the 8 x 8 source has only 6 columns and 7
    // rows left. Target x 5 to 10 and y 6 to 12 change, and the call still succeeds.
    EXPECT_TRUE(BitBlt(target.Dc(), 5, 6, 10, 10, source.Dc(), 2, 1, SRCCOPY));
    // Target (5 + dx, 6 + dy) is source (2 + dx, 1 + dy).
    const CPixel copied[] = {
        {5, 5, kWhite},              // above the copied area
        {5, 6, kGround},             // source (2, 1)
        {5, 7, RGB(60, 7, 200)},     // source (2, 2)
        {6, 8, RGB(90, 7, 200)},     // source (3, 3)
        {10, 12, RGB(210, 7, 200)},  // source (7, 7), the last one there is
        {11, 12, kWhite},            // source (8, 7) lies outside the source
    };
    for (const CPixel& pixel : copied) {
        EXPECT_EQ(target.At(pixel.x, pixel.y), pixel.colour) << pixel.x << ", " << pixel.y;
    }

    // Source and target overlap, shifted one pixel to the right. Copying in place from left to
    // right would smear column 0 over each row; instead (3, 3) with red 90 must arrive at (4, 3).
    // The eighth diagonal pixel would land at x = 8, outside the bitmap, so the loop ends at 7.
    EXPECT_TRUE(BitBlt(source.Dc(), 1, 0, 7, 8, source.Dc(), 0, 0, SRCCOPY));
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(source.At(i + 1, i), RGB(static_cast<BYTE>(i * 30), 7, 200)) << i;
    }
    // A raster operation other than SRCCOPY is refused, even for a single pixel that lies within
    // both bitmaps.
    EXPECT_FALSE(BitBlt(target.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 0x00EE0086));
}

}  // namespace
}  // namespace platform_test
