/*
 * Keeps the process's timers in one list and works out on demand which is due. Nothing runs in the
 * background: a caller passes the current time to TakeDueTimer, which builds a WM_TIMER message
 * and, if asked to remove it, moves the timer on. SetTimer and KillTimer identify a timer by
 * window and id together.
 */
#include "platform/user/Timers.h"

#include <algorithm>
#include <vector>

#include "platform/kernel/Errors.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/TimerList.h"
#include "platform/user/Window.h"

namespace platform::user {

namespace {

// m_due is a point in time on the display's clock, m_period a length; both are in milliseconds.
struct CTimer {
    HWND m_window;
    UINT_PTR m_id;
    std::uint64_t m_period;
    std::uint64_t m_due;
    TIMERPROC m_proc;
};

constexpr UINT kShortestPeriod = 10;
// Ids of timers without a window, counted from here as the platform does.
constexpr UINT_PTR kFirstThreadTimer = 0x7FFF;

std::vector<CTimer>& Timers() {
    static std::vector<CTimer> timers;
    return timers;
}

// A timer without a window passes only the null filter.
bool Matches(HWND filter, HWND window) {
    return filter == nullptr || window == filter || IsChild(filter, window) != FALSE;
}

}  // namespace

bool TakeDueTimer(HWND filter, std::uint64_t now, bool remove, MSG* msg) {
    auto& timers = Timers();
    CTimer* due = nullptr;
    for (CTimer& timer : timers) {
        // The strict comparison lets the timer that stands first in the list win when two are due
        // at the same time.
        if (timer.m_due <= now && Matches(filter, timer.m_window) &&
            (due == nullptr || timer.m_due < due->m_due)) {
            due = &timer;
        }
    }
    if (due == nullptr) {
        return false;
    }
    *msg =
        MSG{due->m_window,           WM_TIMER,   due->m_id, reinterpret_cast<LPARAM>(due->m_proc),
            static_cast<DWORD>(now), POINT{0, 0}};
    if (remove) {
        // Counting from now drops missed ticks. With a period of 100, a timer due at 1000 but
        // fetched at 1350 comes next at 1450, not three times at once.
        due->m_due = now + due->m_period;
    }
    return true;
}

std::optional<std::uint64_t> NextTimerTime() {
    std::optional<std::uint64_t> next;
    for (const CTimer& timer : Timers()) {
        if (!next || timer.m_due < *next) {
            next = timer.m_due;
        }
    }
    return next;
}

void KillTimersOf(HWND hwnd) {
    std::erase_if(Timers(), [hwnd](const CTimer& timer) { return timer.m_window == hwnd; });
}

std::size_t TimerCount() {
    return Timers().size();
}

}  // namespace platform::user

using platform::user::Backend;
using platform::user::Timers;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd != nullptr && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto& timers = Timers();
    const std::uint64_t period = std::max(elapse, platform::user::kShortestPeriod);
    const std::uint64_t due = Backend().Now() + period;
    if (hwnd == nullptr) {
        // The caller's id is ignored here; the lowest free number from the start value is taken,
        // so the id of a killed timer can come back.
        UINT_PTR fresh = platform::user::kFirstThreadTimer;
        while (std::any_of(timers.begin(), timers.end(), [fresh](const auto& timer) {
            return timer.m_window == nullptr && timer.m_id == fresh;
        })) {
            ++fresh;
        }
        id = fresh;
    } else {
        // Setting an existing timer again changes it in place, so it keeps its position in the
        // list.
        for (auto& timer : timers) {
            if (timer.m_window == hwnd && timer.m_id == id) {
                timer.m_period = period;
                timer.m_due = due;
                timer.m_proc = proc;
                return id;
            }
        }
    }
    timers.push_back({hwnd, id, period, due, proc});
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = Timers();
    const auto erased = std::erase_if(timers, [hwnd, id](const auto& timer) {
        return timer.m_window == hwnd && timer.m_id == id;
    });
    return erased > 0 ? TRUE : FALSE;
}

DWORD GetTickCount() {
    // The cut to 32 bits wraps to zero after about 49.7 days. Timers compare the full 64-bit time
    // and are not affected.
    return static_cast<DWORD>(Backend().Now());
}
