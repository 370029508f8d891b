/*
 * Checks when windows are painted, in what order, and where their drawing lands. Invalidating only
 * marks an area; the painting comes when the loop is idle or when an update is forced. Each test
 * starts from a parent and a child that are already painted, with an empty record, and Painting
 * gives the paint messages since then.
 */
#include <vector>

#include "tests/platform/user/UserTest.h"

namespace {

class PaintTest : public CUserTest {
protected:
    void SetUp() override {
        CUserTest::SetUp();
        m_parent = CRecorder::Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
        m_child = CRecorder::Make(m_parent, WS_VISIBLE, RECT{10, 10, 50, 40});
        // Lets the first paint of both windows happen now, and the next line forgets it; otherwise
        // it would mix with what a test causes.
        platform::headless::RunUntilIdle();
        CRecorder::Clear();
    }
    void TearDown() override {
        // Takes the child along, and comes before the base class, whose check for leftover windows
        // would otherwise find both.
        DestroyWindow(m_parent);
        CUserTest::TearDown();
    }
    static std::vector<std::pair<HWND, UINT>> Painting() {
        return CRecorder::Only({WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});
    }
    HWND m_parent = nullptr;
    HWND m_child = nullptr;
};

TEST_F(PaintTest, NothingPaintsBeforeTheLoopIsIdle) {
    EXPECT_TRUE(Painting().empty());
    InvalidateRect(m_child, nullptr, TRUE);
    EXPECT_TRUE(Painting().empty());
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(m_child, &update, FALSE));
    // In the child's own client coordinates: 50 - 10 = 40 wide and 40 - 10 = 30 high.
    EXPECT_EQ(update, (RECT{0, 0, 40, 30}));
    platform::headless::RunUntilIdle();
    // The erase comes second because it is sent while WM_PAINT is being handled, and the recorder
    // notes a message before passing it on.
    const std::vector<std::pair<HWND, UINT>> expected{{m_child, WM_PAINT},
                                                      {m_child, WM_ERASEBKGND}};
    EXPECT_EQ(Painting(), expected);
    EXPECT_FALSE(GetUpdateRect(m_child, &update, FALSE));
}

TEST_F(PaintTest, RedrawNowThenInvalidateAndUpdateTheParent) {
    // What a control does to repaint itself and the part of its parent under it: the
    // control paints at once; the parent's invalidation waits for UpdateWindow, which
    // paints the parent and then the control it covered.
    RedrawWindow(m_child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const std::vector<std::pair<HWND, UINT>> first{{m_child, WM_PAINT}, {m_child, WM_ERASEBKGND}};
    EXPECT_EQ(Painting(), first);
    CRecorder::Clear();
    // The child's place in the parent's coordinates, so the whole child is covered.
    RECT area{10, 10, 50, 40};
    InvalidateRect(m_parent, &area, TRUE);
    EXPECT_TRUE(Painting().empty());
    UpdateWindow(m_parent);
    const std::vector<std::pair<HWND, UINT>> second{{m_parent, WM_PAINT},
                                                    {m_parent, WM_ERASEBKGND},
                                                    {m_child, WM_PAINT},
                                                    {m_child, WM_NCPAINT},
                                                    {m_child, WM_ERASEBKGND}};
    EXPECT_EQ(Painting(), second);
    CRecorder::Clear();
    // The first update left nothing invalid, so this one sends no message.
    UpdateWindow(m_parent);
    EXPECT_TRUE(Painting().empty());
}

TEST_F(PaintTest, InvalidAreasAddUpToOneRectangle) {
    const RECT first{1, 2, 5, 6};
    const RECT second{20, 3, 25, 4};
    InvalidateRect(m_child, &first, FALSE);
    InvalidateRect(m_child, &second, FALSE);
    RECT update{};
    GetUpdateRect(m_child, &update, FALSE);
    // The smallest rectangle around both: left 1 and top 2 from the first, right 25 from the
    // second, bottom 6 from the first. The gap between them counts as invalid too.
    EXPECT_EQ(update, (RECT{1, 2, 25, 6}));
    // Without RDW_ERASE the background is left alone.
    platform::headless::RunUntilIdle();
    EXPECT_EQ(Painting(), (std::vector<std::pair<HWND, UINT>>{{m_child, WM_PAINT}}));
}

TEST_F(PaintTest, HiddenWindowsDoNotPaint) {
    ShowWindow(m_child, SW_HIDE);
    platform::headless::RunUntilIdle();
    // Forgets whatever hiding the child caused, such as a repaint of the parent beneath it.
    CRecorder::Clear();
    // Even an immediate update sends nothing to a hidden window.
    RedrawWindow(m_child, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    platform::headless::RunUntilIdle();
    EXPECT_TRUE(Painting().empty());
    ShowWindow(m_child, SW_SHOW);
    platform::headless::RunUntilIdle();
    EXPECT_FALSE(Painting().empty());
}

TEST_F(PaintTest, DrawingLandsInTheTopLevelImageAtTheChildsPlace) {
    HDC dc = GetDC(m_child);
    ASSERT_NE(dc, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Drawn past the child's edges: the child's client area clips it.
    const RECT all{-10, -10, 100, 100};
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(m_child, dc);
    // The child's origin is (10, 10) in the parent. Right and bottom edges are exclusive, so (49,
    // 39) is its last pixel, while x = 9 and x = 50 keep the parent's white.
    EXPECT_EQ(platform::headless::PixelAt(m_parent, POINT{10, 10}), RGB(255, 0, 0));
    EXPECT_EQ(platform::headless::PixelAt(m_parent, POINT{49, 39}), RGB(255, 0, 0));
    EXPECT_EQ(platform::headless::PixelAt(m_parent, POINT{9, 10}), RGB(255, 255, 255));
    EXPECT_EQ(platform::headless::PixelAt(m_parent, POINT{50, 39}), RGB(255, 255, 255));
}

}  // namespace
