#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform_test {
namespace {

using TextOutTest = CGdiTest;

constexpr int kCentre = 100;  // the reference point, in the middle of a 200 × 200 canvas

// The escapement turns the text counter-clockwise around the reference point: at 90
// degrees it runs upwards, its top facing left.
TEST_F(TextOutTest, EscapementTurnsTheTextAroundTheReferencePoint) {
    const struct {
        LONG escapement;
        bool tall;    // the ink is higher than wide
        RECT within;  // where the ink lies, relative to the reference point
    } rows[] = {
        {0, false, {0, -20, 80, 5}},
        {900, true, {-20, -80, 5, 0}},
        {1800, false, {-80, -5, 0, 20}},
        {2700, true, {-5, 0, 20, 80}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.escapement);
        const CTestFont font(-20, FW_NORMAL, "MS Sans Serif", row.escapement);
        CCanvas canvas(200, 200);
        const CTextSetup setup(canvas.Dc(), font);
        SetTextAlign(canvas.Dc(), TA_BASELINE);
        TextOut(canvas.Dc(), kCentre, kCentre, "Rotated", -1);
        const RECT ink = canvas.Ink();
        ASSERT_NE(ink.right, 0);
        EXPECT_EQ(ink.bottom - ink.top > ink.right - ink.left, row.tall);
        EXPECT_GE(ink.left, kCentre + row.within.left);
        EXPECT_GE(ink.top, kCentre + row.within.top);
        EXPECT_LE(ink.right, kCentre + row.within.right);
        EXPECT_LE(ink.bottom, kCentre + row.within.bottom);
        // The text's long side is as long as its extent, turned or not.
        SIZE extent{};
        GetTextExtentPoint32(canvas.Dc(), "Rotated", -1, &extent);
        const int length = row.tall ? ink.bottom - ink.top : ink.right - ink.left;
        EXPECT_NEAR(length, extent.cx, 3);
    }
}

// The alignment says which point of the text's cell (x, y) is.
TEST_F(TextOutTest, AlignmentPlacesTheCell) {
    const CTestFont font(-20);
    CCanvas measure(1, 1);
    const CTextSetup measuring(measure.Dc(), font);
    TEXTMETRIC metrics{};
    GetTextMetrics(measure.Dc(), &metrics);
    SIZE extent{};
    GetTextExtentPoint32(measure.Dc(), "Hx", 2, &extent);
    const struct {
        UINT align;
        int left;  // of the cell, relative to (x, y)
        int top;
    } rows[] = {
        {TA_LEFT | TA_TOP, 0, 0},
        {TA_RIGHT | TA_TOP, -extent.cx, 0},
        {TA_CENTER | TA_TOP, -extent.cx / 2, 0},
        {TA_LEFT | TA_BASELINE, 0, -metrics.tmAscent},
        {TA_LEFT | TA_BOTTOM, 0, -metrics.tmHeight},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.align);
        CCanvas canvas(120, 80);
        const CTextSetup setup(canvas.Dc(), font);
        SetBkMode(canvas.Dc(), OPAQUE);
        SetBkColor(canvas.Dc(), kWhite);
        EXPECT_EQ(SetTextAlign(canvas.Dc(), row.align), TA_LEFT | TA_TOP);
        TextOut(canvas.Dc(), 60, 40, "Hx", 2);
        const RECT ink = canvas.Ink();  // the opaque cell
        EXPECT_EQ(ink.left, 60 + row.left);
        EXPECT_EQ(ink.top, 40 + row.top);
        EXPECT_EQ(ink.right - ink.left, extent.cx);
        EXPECT_EQ(ink.bottom - ink.top, metrics.tmHeight);
    }
}

TEST_F(TextOutTest, ColoursAndModes) {
    const CTestFont font(-20);
    CCanvas canvas(120, 40);
    const CTextSetup setup(canvas.Dc(), font);
    EXPECT_EQ(SetTextColor(canvas.Dc(), kRed), kBlack);
    EXPECT_EQ(GetTextColor(canvas.Dc()), kRed);
    EXPECT_EQ(SetBkMode(canvas.Dc(), TRANSPARENT), TRANSPARENT);
    EXPECT_EQ(SetBkColor(canvas.Dc(), kBlack), kWhite);
    EXPECT_EQ(SetBkMode(canvas.Dc(), 7), 0);  // no such mode; nothing changes
    EXPECT_EQ(GetBkMode(canvas.Dc()), TRANSPARENT);
    TextOut(canvas.Dc(), 0, 0, "I", 1);
    const RECT ink = canvas.Ink();
    EXPECT_EQ(canvas.At(ink.left, ink.bottom - 1), kRed);
    EXPECT_EQ(canvas.At(0, 0), kGround);  // transparent: the cell keeps the ground
    EXPECT_FALSE(TextOut(nullptr, 0, 0, "I", 1));
}

}  // namespace
}  // namespace platform_test
