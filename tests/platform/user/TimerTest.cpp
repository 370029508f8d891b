/*
 * Tests timers on the headless display, where AdvanceTimers moves the clock by a number of
 * milliseconds and delivers the ticks that fall due, so no test really waits. Window timers are
 * seen as WM_TIMER entries in the recorder's log, which Ticks filters; timers without a window are
 * seen through a counter that their callback raises.
 */
#include <vector>

#include "tests/platform/user/UserTest.h"

namespace {

class TimerTest : public CUserTest {
protected:
    // (window, id) of each WM_TIMER dispatched, in order.
    static std::vector<std::pair<HWND, WPARAM>> Ticks() {
        std::vector<std::pair<HWND, WPARAM>> ticks;
        for (const auto& entry : CRecorder::Entries()) {
            if (entry.m_message == WM_TIMER) {
                ticks.emplace_back(entry.m_hwnd, entry.m_wParam);
            }
        }
        return ticks;
    }
};

TEST_F(TimerTest, TicksComeInTheOrderOfTheirTimes) {
    HWND a = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 10, 10});
    HWND b = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 10, 10});
    EXPECT_EQ(SetTimer(a, 1, 500, nullptr), 1U);
    EXPECT_EQ(SetTimer(b, 2, 300, nullptr), 2U);
    CRecorder::Clear();
    platform::headless::AdvanceTimers(1000);
    // b at 300, a at 500, b at 600, b at 900, a at 1000.
    const std::vector<std::pair<HWND, WPARAM>> expected{{b, 2}, {a, 1}, {b, 2}, {b, 2}, {a, 1}};
    EXPECT_EQ(Ticks(), expected);
    // Next: b at 1200, a at 1500.
    CRecorder::Clear();
    // Brings the clock to 1199, one millisecond short of b's fourth tick at 4 × 300.
    platform::headless::AdvanceTimers(199);
    EXPECT_TRUE(Ticks().empty());
    platform::headless::AdvanceTimers(1);
    EXPECT_EQ(Ticks(), (std::vector<std::pair<HWND, WPARAM>>{{b, 2}}));
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(TimerTest, KilledOrResetTimers) {
    HWND window = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 10, 10});
    SetTimer(window, 1, 100, nullptr);
    SetTimer(window, 1, 400, nullptr);  // the same timer again, with a new period
    EXPECT_EQ(platform::headless::LiveTimerCount(), 1U);
    CRecorder::Clear();
    // Had the first period of 100 survived the second SetTimer, ticks would show up here.
    platform::headless::AdvanceTimers(399);
    EXPECT_TRUE(Ticks().empty());
    platform::headless::AdvanceTimers(1);
    EXPECT_EQ(Ticks().size(), 1U);
    EXPECT_TRUE(KillTimer(window, 1));
    // The first call removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(window, 1));
    CRecorder::Clear();
    platform::headless::AdvanceTimers(2000);
    EXPECT_TRUE(Ticks().empty());
    DestroyWindow(window);
}

TEST_F(TimerTest, DestroyedWindowNeverGetsItsTimer) {
    HWND window = CRecorder::Make(nullptr, WS_POPUP, RECT{0, 0, 10, 10});
    HWND child = CRecorder::Make(window, WS_VISIBLE, RECT{0, 0, 5, 5});
    SetTimer(child, 1, 100, nullptr);
    SetTimer(window, 2, 100, nullptr);
    // Half of the period, so both timers are still pending when their windows go.
    platform::headless::AdvanceTimers(50);
    CRecorder::Clear();
    DestroyWindow(window);
    // Destroying the parent destroys the child too, and each window takes its own timer with it.
    EXPECT_EQ(platform::headless::LiveTimerCount(), 0U);
    platform::headless::AdvanceTimers(1000);
    // A tick fetched before the window went is not delivered either.
    const MSG fetched{child, WM_TIMER, 1, 0, 0, POINT{0, 0}};
    DispatchMessage(&fetched);
    EXPECT_TRUE(Ticks().empty());
}

unsigned procTicks = 0;
void CountTick(HWND /*hwnd*/, UINT message, UINT_PTR /*id*/, DWORD /*time*/) {
    procTicks += message == WM_TIMER ? 1 : 0;
}

TEST_F(TimerTest, ThreadTimerWithProcedure) {
    // The counter is a global, so a repeated run in the same process would otherwise start from
    // the old total.
    procTicks = 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 50, CountTick);
    EXPECT_NE(id, 0U);
    // Without a window the id passed in does not name a timer: a second identical call makes
    // another one instead of resetting the first.
    EXPECT_NE(SetTimer(nullptr, 0, 50, CountTick), id);
    const DWORD start = GetTickCount();
    platform::headless::AdvanceTimers(100);
    EXPECT_EQ(GetTickCount() - start, 100U);
    // Two timers of 50 ms each tick at 50 and at 100, which makes 4.
    EXPECT_EQ(procTicks, 4U);
    EXPECT_TRUE(KillTimer(nullptr, id));
    // Relies on the second timer having received the next id. Both must be killed by hand, since
    // no window takes them along and TearDown compares the live timer count.
    EXPECT_TRUE(KillTimer(nullptr, id + 1));
}

}  // namespace
