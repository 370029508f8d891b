// Ending well on the signals that end a command: SIGTERM, SIGINT, SIGHUP and SIGPIPE.
//
// The handler ends the guarded groups of the programs the shell started (ChildGroups.h),
// removes the files named by RemoveOnFatalSignal, runs the hooks in the order they were
// added, and then lets the signal end the process as it would have without a handler, so
// that whoever started it sees it killed by that signal. All of it is async-signal-safe.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Installs the handler for each of the four signals, once; later calls do nothing. A
// signal that was ignored when the process started (as nohup leaves SIGHUP) stays ignored.
void InstallFatalSignalHandlers();

// How many hooks can be added.
constexpr int kMostFatalSignalHooks = 8;

// Adds `hook` to run in the handler; it must be async-signal-safe (no allocation, no
// locks, no stdio). False when the table is full.
bool AddFatalSignalHook(void (*hook)() noexcept);

// How many files the handler can be given to remove.
constexpr std::size_t kMostFatalSignalRemovals = 4;

// Names the files the handler removes (pictures still being drawn), in place of those
// named before; an empty list names none. False, with none named, when there are more
// than kMostFatalSignalRemovals or one is longer than a path the system can name.
bool RemoveOnFatalSignal(const std::vector<std::string>& paths);

// Holds the four signals off in the calling thread while it lives, for steps that must
// not be cut between (starting a program, then guarding its group). Threads started
// meanwhile inherit the held mask and so never run the handler.
class CFatalSignalsHeld {
public:
    CFatalSignalsHeld();
    ~CFatalSignalsHeld();
    CFatalSignalsHeld(const CFatalSignalsHeld&) = delete;
    CFatalSignalsHeld& operator=(const CFatalSignalsHeld&) = delete;

    // The mask the thread had before: what a program started meanwhile should get.
    const sigset_t& Previous() const { return m_previous; }

private:
    sigset_t m_previous;
};

}  // namespace platform
