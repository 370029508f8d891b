// The timers of the process, in the order they were set. A timer is due when the
// display's clock reaches its time; fetching its WM_TIMER sets the next time one period
// later, so at most one tick of a timer waits at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"
#include "platform/user/Timers.h"

namespace platform::user {

// The due timer with the earliest time not after `now` (of a window that is `filter` or
// inside it, when `filter` is not null); with `remove`, its next time is set.
bool TakeDueTimer(HWND filter, std::uint64_t now, bool remove, MSG* msg);
// The earliest time of any timer.
std::optional<std::uint64_t> NextTimerTime();
void KillTimersOf(HWND hwnd);
std::size_t TimerCount();

}  // namespace platform::user
