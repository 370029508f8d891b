/*
 * Checks the life of GDI objects and device contexts: making, selecting, describing, counting and
 * deleting them. Much of it rests on one rule, that an object cannot be deleted while a device
 * context holds it, so the tests keep what SelectObject returned and select it again before they
 * clean up. Stock objects follow other rules: deleting them reports success and changes nothing,
 * they are not counted, and a stock brush can change its colour under the same handle.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SurfaceDC.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform_test {
namespace {

using ObjectsTest = CGdiTest;

// A brush of the kind the window layer keeps for the system colours: made, never freed,
// kept for the life of the process as that layer keeps them.
HBRUSH KeptStockBrush(COLORREF colour) {
    // The vector is reached through a static pointer and never destroyed, so the handles stay
    // reachable up to and during process exit.
    static auto* const kept = new std::vector<HBRUSH>;
    kept->push_back(platform::CreateStockBrush(colour));
    return kept->back();
}

// A device context starts with the stock white brush, black pen and system font and a
// 1 x 1 bitmap; each SelectObject gives back what was selected before.
TEST_F(ObjectsTest, SelectObjectGivesThePreviousObjectOfItsKind) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Any size other than 1 x 1 would do: it keeps this bitmap distinct from the one the context
    // starts with.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 3);
    LOGFONT description{};
    description.lfHeight = -11;
    const struct {
        const char* kind;
        HGDIOBJ made;
        HGDIOBJ initial;
    } rows[] = {
        {"brush", CreateSolidBrush(kRed), GetStockObject(WHITE_BRUSH)},
        {"pen", CreatePen(PS_SOLID, 1, kRed), GetStockObject(BLACK_PEN)},
        {"font", CreateFontIndirect(&description), GetStockObject(SYSTEM_FONT)},
        {"bitmap", bitmap, nullptr},
    };
    // Each row goes through a full round: select the new object, check what came out, put that
    // back, delete the new one. The context is therefore in its first state again when the next
    // row starts.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        ASSERT_NE(row.made, nullptr);
        HGDIOBJ first = SelectObject(dc, row.made);
        ASSERT_NE(first, nullptr);
        // The initial bitmap has no stock handle to compare with, so the bitmap row leaves its
        // initial entry null and the object is recognised by its size instead.
        if (row.initial != nullptr) {
            EXPECT_EQ(first, row.initial);
        } else {
            BITMAP initial{};
            ASSERT_EQ(GetObject(first, sizeof initial, &initial), static_cast<int>(sizeof initial));
            EXPECT_EQ(initial.bmWidth, 1);
            EXPECT_EQ(initial.bmHeight, 1);
        }
        EXPECT_EQ(GetCurrentObject(dc, GetObjectType(row.made)), row.made);
        // Selecting the first object again hands back the made one and releases it, which is what
        // lets the delete below succeed.
        EXPECT_EQ(SelectObject(dc, first), row.made);
        EXPECT_TRUE(DeleteObject(row.made));
    }
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(ObjectsTest, StockObjectsOutliveDeleteObject) {
    // Code that deletes each handle it was given may do so with a stock one: the call reports
    // success, yet the next GetStockObject returns the same, still valid handle.
    for (const int stock :
         {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        SCOPED_TRACE(stock);
        HGDIOBJ object = GetStockObject(stock);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_EQ(GetStockObject(stock), object);
        EXPECT_NE(GetObjectType(object), 0U);
    }
    EXPECT_EQ(GetStockObject(9), nullptr);  // no stock object has that number
}

// What the platform refuses: deleting an object while it is selected, a second delete,
// a bitmap in two device contexts at once, a bitmap in a window's device context.
TEST_F(ObjectsTest, RefusedUses) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(first);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
    HBRUSH brush = CreateSolidBrush(kRed);
    // From here on the first context holds both objects, which is the reason for the two refused
    // deletes and the refused second selection below.
    HGDIOBJ firstBitmap = SelectObject(first, bitmap);
    HGDIOBJ firstBrush = SelectObject(first, brush);

    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(bitmap));
    // Null means the selection failed and the second context still has its own bitmap.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    cairo_surface_t* surface = platform::CreateImageSurface(2, 2);
    HDC window = platform::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 2, 2});
    EXPECT_EQ(SelectObject(window, bitmap), nullptr);
    // The refused call must leave the context alive, since DeleteSurfaceDC is still to be called
    // on it. The surface is destroyed only after the context that draws on it.
    EXPECT_FALSE(DeleteDC(window));  // a surface's device context goes with DeleteSurfaceDC
    platform::DeleteSurfaceDC(window);
    cairo_surface_destroy(surface);

    // The address of a plain int is not null but names no object, so a null check alone would not
    // be enough to refuse it.
    int notAnObject = 0;
    EXPECT_EQ(SelectObject(first, &notAnObject), nullptr);

    SelectObject(first, firstBrush);
    SelectObject(first, firstBitmap);
    EXPECT_TRUE(DeleteObject(brush));
    // A deleted handle has to be recognised as dead: the second delete fails and its type reads as
    // 0.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0U);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);  // free again once the first let it go
    // This puts the first context's initial bitmap into the second one, although the first holds
    // it too, so the test expects initial bitmaps to be exempt from the rule of one context at a
    // time. The delete below succeeds only if the swap released the bitmap.
    SelectObject(second, firstBitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_FALSE(DeleteDC(first));
}

TEST_F(ObjectsTest, GetObjectReadsTheDescriptionBack) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    LOGBRUSH readBrush{};
    EXPECT_EQ(GetObject(brush, sizeof readBrush, &readBrush), static_cast<int>(sizeof readBrush));
    EXPECT_EQ(readBrush.lbStyle, BS_SOLID);
    EXPECT_EQ(readBrush.lbColor, RGB(1, 2, 3));
    // With no buffer GetObject answers the size it needs; with a buffer one byte too short it
    // gives 0 rather than a partial description.
    EXPECT_EQ(GetObject(brush, 0, nullptr), static_cast<int>(sizeof readBrush));
    EXPECT_EQ(GetObject(brush, sizeof readBrush - 1, &readBrush), 0);

    LOGBRUSH hollow{};
    GetObject(GetStockObject(NULL_BRUSH), sizeof hollow, &hollow);
    EXPECT_EQ(hollow.lbStyle, BS_NULL);

    HPEN pen = CreatePen(PS_SOLID, 3, RGB(4, 5, 6));
    LOGPEN readPen{};
    EXPECT_EQ(GetObject(pen, sizeof readPen, &readPen), static_cast<int>(sizeof readPen));
    // LOGPEN keeps the width in a POINT, of which only x counts.
    EXPECT_EQ(readPen.lopnWidth.x, 3);
    EXPECT_EQ(readPen.lopnColor, RGB(4, 5, 6));

    // Every field of the font's description comes back as it was given.
    LOGFONT font{-13, 5, 900, 900, 700, 1, 1, 1, DEFAULT_CHARSET, 3, 2, 1, FF_SWISS, "Some Face"};
    HFONT created = CreateFontIndirect(&font);
    LOGFONT readFont{};
    EXPECT_EQ(GetObject(created, sizeof readFont, &readFont), static_cast<int>(sizeof readFont));
    // The comparison covers the whole structure, including the zeros after the face name, so a
    // copy that stopped at the name's end and left other bytes behind it would fail.
    EXPECT_EQ(std::memcmp(&readFont, &font, sizeof font), 0);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 7, 5);
    BITMAP readBitmap{};
    EXPECT_EQ(GetObject(bitmap, sizeof readBitmap, &readBitmap),
              static_cast<int>(sizeof readBitmap));
    EXPECT_EQ(readBitmap.bmWidth, 7);
    EXPECT_EQ(readBitmap.bmHeight, 5);
    EXPECT_EQ(readBitmap.bmBitsPixel, 32);
    EXPECT_EQ(readBitmap.bmPlanes, 1);

    for (HGDIOBJ object : {static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(pen),
                           static_cast<HGDIOBJ>(created), static_cast<HGDIOBJ>(bitmap)}) {
        EXPECT_TRUE(DeleteObject(object));
    }
    DeleteDC(dc);
}

// Objects and device contexts are counted from creation to deletion; stock ones are not.
TEST_F(ObjectsTest, LiveObjectsCountWhatIsNotYetDeleted) {
    // Compared with a starting count, not with 0, because objects made elsewhere in the process
    // may still be alive.
    const int before = platform::LiveGdiObjects();
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(kRed);
    HBRUSH system = KeptStockBrush(kRed);
    GetStockObject(WHITE_PEN);
    // The two are the device context and the solid brush. Neither the kept stock brush nor the
    // white pen adds to the count.
    EXPECT_EQ(platform::LiveGdiObjects(), before + 2);
    DeleteObject(brush);
    DeleteObject(system);
    // Two deletes lower the count by one only: the stock brush was never counted, so deleting it
    // must not subtract anything.
    EXPECT_EQ(platform::LiveGdiObjects(), before + 1);
    DeleteDC(dc);
    EXPECT_EQ(platform::LiveGdiObjects(), before);
}

TEST_F(ObjectsTest, StockBrushesChangeColourInPlace) {
    CCanvas canvas(2, 1);
    HBRUSH system = KeptStockBrush(kRed);
    const RECT all{0, 0, 2, 1};
    FillRect(canvas.Dc(), &all, system);
    EXPECT_EQ(canvas.At(0, 0), kRed);
    // The handle stays the same, so whoever holds it paints in the new colour from the next fill
    // on, without fetching the brush again.
    EXPECT_TRUE(platform::SetStockBrushColor(system, kBlack));
    FillRect(canvas.Dc(), &all, system);
    EXPECT_EQ(canvas.At(1, 0), kBlack);
    HBRUSH own = CreateSolidBrush(kRed);
    // A brush from CreateSolidBrush keeps the colour it was made with; only stock brushes can be
    // recoloured.
    EXPECT_FALSE(platform::SetStockBrushColor(own, kBlack));
    DeleteObject(own);
}

TEST_F(ObjectsTest, EveryDeviceIsNinetySixDotsPerInch) {
    HDC memory = CreateCompatibleDC(nullptr);
    cairo_surface_t* surface = platform::CreateImageSurface(10, 10);
    HDC window = platform::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 10, 10});
    // One context has just its initial bitmap and the other draws on a surface; the resolution
    // must not depend on which kind it is.
    for (HDC dc : {memory, window}) {
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    }
    platform::DeleteSurfaceDC(window);
    cairo_surface_destroy(surface);
    DeleteDC(memory);
}

}  // namespace
}  // namespace platform_test
