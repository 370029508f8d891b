/*
 * Checks that CFont turns a point size into the right height and owns at most one GDI object at a
 * time. Objects are counted as a difference from the number alive at the start.
 */
#include "platform/mfc/Font.h"

#include <gtest/gtest.h>

namespace {

// The screen has 96 pixels per inch: height = -(tenths × 96 / 720), rounded half away
// from zero.
TEST(CFontTest, PointFontsForTheScreen) {
    struct Case {
        int tenths;
        LONG height;
    };
    // 80 tenths give 10.67 and so -11, 100 give 13.33 and so -13, while 75 and 15 come out even.
    // The minus sign asks for the height of the characters, not of the cell.
    const Case cases[] = {{80, -11}, {75, -10}, {90, -12}, {100, -13}, {200, -27}, {15, -2}};
    for (const Case& row : cases) {
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(row.tenths, "MS Sans Serif")) << row.tenths;
        LOGFONT description{};
        ASSERT_EQ(font.GetLogFont(&description), static_cast<int>(sizeof(LOGFONT)));
        EXPECT_EQ(description.lfHeight, row.height) << row.tenths;
        EXPECT_STREQ(description.lfFaceName, "MS Sans Serif");
    }
}

TEST(CFontTest, DeletingFreesTheObjectOnce) {
    const int before = platform::LiveGdiObjects();
    {
        CFont font;
        LOGFONT description{};
        description.lfHeight = -12;
        ASSERT_TRUE(font.CreateFontIndirect(&description));
        EXPECT_FALSE(font.CreateFontIndirect(&description));  // already holds one
        EXPECT_EQ(platform::LiveGdiObjects(), before + 1);
        EXPECT_TRUE(font.DeleteObject());
        EXPECT_FALSE(font.DeleteObject());
        EXPECT_EQ(platform::LiveGdiObjects(), before);
        // The font can be used again after DeleteObject. This object is left to the destructor,
        // and the count after the scope shows that it was freed.
        ASSERT_TRUE(font.CreateFontIndirect(&description));
    }
    EXPECT_EQ(platform::LiveGdiObjects(), before);
}

}  // namespace
