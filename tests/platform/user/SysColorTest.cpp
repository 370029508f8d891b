/*
 * Checks the system colour table through GetSysColor and SetSysColors: first the values a test
 * starts with, then what a change sets off. The second test alters the table, and the fixture's
 * TearDown restores it with ResetSysColors, so the defaults test holds whichever runs first.
 */
#include <vector>

#include "tests/platform/user/UserTest.h"

namespace {

class SysColorTest : public CUserTest {};

TEST_F(SysColorTest, ClassicDefaults) {
    // The last two rows lie below and above the valid indexes; both read as 0, which is also the
    // value of black.
    struct {
        int m_index;
        COLORREF m_colour;
    } const rows[] = {
        {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_BTNTEXT, RGB(0, 0, 0)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
        {COLOR_3DLIGHT, RGB(192, 192, 192)},
        {COLOR_GRAYTEXT, RGB(128, 128, 128)},
        {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
        {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
        {-1, 0},
        {100, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GetSysColor(row.m_index), row.m_colour) << row.m_index;
    }
}

TEST_F(SysColorTest, ChangeReachesEveryTopLevelWindowAndChild) {
    HWND first = CRecorder::Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
    HWND child = CRecorder::Make(first, WS_VISIBLE, RECT{0, 0, 20, 20});
    HWND grandChild = CRecorder::Make(child, WS_VISIBLE, RECT{0, 0, 5, 5});
    HWND second = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 50, 50});
    // Drains the painting left over from creation, so the WM_PAINT count below comes from the
    // colour change alone.
    platform::headless::RunUntilIdle();
    CRecorder::Clear();
    const int index = COLOR_BTNFACE;
    const COLORREF colour = RGB(1, 2, 3);
    ASSERT_TRUE(SetSysColors(1, &index, &colour));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), colour);
    const std::vector<std::pair<HWND, UINT>> expected{{first, WM_SYSCOLORCHANGE},
                                                      {child, WM_SYSCOLORCHANGE},
                                                      {grandChild, WM_SYSCOLORCHANGE},
                                                      {second, WM_SYSCOLORCHANGE}};
    // Depth first, and already complete when SetSysColors returns: no message loop has run since
    // the call.
    EXPECT_EQ(CRecorder::Only({WM_SYSCOLORCHANGE}), expected);
    // And everything is painted again.
    CRecorder::Clear();
    platform::headless::RunUntilIdle();
    // Three and not four: `second` lacks WS_VISIBLE, so it hears of the change but has nothing to
    // paint.
    EXPECT_EQ(CRecorder::Only({WM_PAINT}).size(), 3U);
    EXPECT_FALSE(SetSysColors(1, nullptr, &colour));
    DestroyWindow(first);
    DestroyWindow(second);
}

}  // namespace
