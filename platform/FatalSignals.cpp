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

// Written only while g_removalNamed is false, so the handler never reads it half set.
char g_removal[PATH_MAX];
std::atomic<bool> g_removalNamed{false};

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
    if (g_removalNamed) {
        unlink(g_removal);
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

bool RemoveOnFatalSignal(std::string_view path) {
    g_removalNamed = false;
    if (path.size() >= sizeof g_removal) {
        return false;
    }
    std::memcpy(g_removal, path.data(), path.size());
    g_removal[path.size()] = '\0';
    g_removalNamed = !path.empty();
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
