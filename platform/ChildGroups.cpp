#include "platform/ChildGroups.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace platform {
namespace {

// A slot holds 0 when free, the leader's pid while its group is guarded, and minus the
// pid while a watcher is sending the group its SIGKILL: the fatal signal handler waits
// for that rather than end the process before the signal is out. Read by the handler,
// so plain lock-free atomics.
static_assert(std::atomic<pid_t>::is_always_lock_free);
std::atomic<pid_t> g_guarded[kMostGuardedGroups];
std::atomic<bool> g_guarding{false};

void ReapGroup(pid_t leader) noexcept {
    // The leader's children are adopted as it dies, before it can be reaped, and so on
    // down; so until the last member is reaped some member is a child of ours.
    while (waitpid(-leader, nullptr, 0) > 0 || errno == EINTR) {
    }
}

}  // namespace

void GuardChildGroups(bool guarded) {
    // Cannot fail on the kernels this runs on (3.4 and later).
    prctl(PR_SET_CHILD_SUBREAPER, guarded ? 1UL : 0UL);
    g_guarding = guarded;
}

bool GuardingChildGroups() {
    return g_guarding;
}

bool GuardGroup(pid_t leader) {
    for (std::atomic<pid_t>& slot : g_guarded) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, leader)) {
            return true;
        }
    }
    return false;
}

bool EndGuardedGroup(pid_t leader) noexcept {
    for (std::atomic<pid_t>& slot : g_guarded) {
        pid_t expected = leader;
        if (slot.compare_exchange_strong(expected, -leader)) {
            kill(-leader, SIGKILL);
            slot = 0;
            ReapGroup(leader);
            return true;
        }
    }
    return false;
}

bool ReleaseGroup(pid_t leader) {
    for (std::atomic<pid_t>& slot : g_guarded) {
        pid_t expected = leader;
        if (slot.compare_exchange_strong(expected, 0)) {
            return true;
        }
    }
    return false;
}

void EndGroup(pid_t leader) noexcept {
    const int savedErrno = errno;  // a signal handler must leave errno as it found it
    kill(-leader, SIGKILL);
    ReapGroup(leader);
    errno = savedErrno;
}

void EndGuardedGroups() noexcept {
    constexpr timespec kPause{0, 1000000};  // 1 ms
    for (std::atomic<pid_t>& slot : g_guarded) {
        pid_t leader = slot;
        while (leader != 0) {
            if (leader > 0 && slot.compare_exchange_strong(leader, 0)) {
                EndGroup(leader);
                break;
            }
            if (leader < 0) {
                nanosleep(&kPause, nullptr);
                leader = slot;
            }
        }
    }
}

}  // namespace platform
