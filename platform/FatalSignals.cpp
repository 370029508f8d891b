#include "platform/FatalSignals.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/ChildGroups.h"

namespace platform {
namespace {

constexpr int kFatalSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

using Hook = void (*)() noexcept;
static_assert(std::atomic<Hook>::is_always_lock_free);
std::atomic<Hook> g_hooks[kMostFatalSignalHooks];
std::atomic<int> g_hookCount{0};

// Written only while g_removalCount is 0, so the handler never reads a path half set.
char g_removals[kMostFatalSignalRemovals][PATH_MAX];
std::atomic<std::size_t> g_removalCount{0};

std::atomic<bool> g_handling{false};

sigset_t FatalSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kFatalSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

[[noreturn]] void OnFatalSignal(int signal) {
    // A second fatal signal, taken on another thread, leaves the ending to the first.
    if (g_handling.exchange(true)) {
        while (true) {
            pause();
        }
    }
    // The groups first, so that nothing of them writes the picture after it is removed.
    EndGuardedGroups();
    const std::size_t removals = std::min(g_removalCount.load(), kMostFatalSignalRemovals);
    for (std::size_t index = 0; index < removals; ++index) {
        unlink(g_removals[index]);
    }
    const int hooks = std::min(g_hookCount.load(), kMostFatalSignalHooks);
    for (int index = 0; index < hooks; ++index) {
        if (const Hook hook = g_hooks[index].load()) {
            hook();
        }
    }
    // The signal is held while its handler runs: it ends the process once let through.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    _exit(128 + signal);  // not reached: every one of the four ends a process by default
}

void Install() {
    struct sigaction handler {};
    handler.sa_handler = OnFatalSignal;
    handler.sa_mask = FatalSignalSet();
    for (const int signal : kFatalSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaction(signal, &handler, nullptr);
        }
    }
}

}  // namespace

void InstallFatalSignalHandlers() {
    static std::once_flag once;
    std::call_once(once, Install);
}

bool AddFatalSignalHook(Hook hook) {
    const int index = g_hookCount.fetch_add(1);
    if (index >= kMostFatalSignalHooks) {
        g_hookCount.fetch_sub(1);
        return false;
    }
    g_hooks[index] = hook;
    return true;
}

bool RemoveOnFatalSignal(const std::vector<std::string>& paths) {
    g_removalCount = 0;
    if (paths.size() > kMostFatalSignalRemovals) {
        return false;
    }
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (paths[index].size() >= sizeof g_removals[index]) {
            return false;
        }
        std::memcpy(g_removals[index], paths[index].c_str(), paths[index].size() + 1);
    }
    g_removalCount = paths.size();
    return true;
}

CFatalSignalsHeld::CFatalSignalsHeld() {
    const sigset_t fatal = FatalSignalSet();
    pthread_sigmask(SIG_BLOCK, &fatal, &m_previous);
}

CFatalSignalsHeld::~CFatalSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

}  // namespace platform
