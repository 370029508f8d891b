#include "platform/ChildProcess.h"

#include <sys/wait.h>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>

#include "platform/ChildGroups.h"

namespace platform {

struct CChildProcess::EndState {
    // How the child ended, as waitid reports it.
    struct End {
        bool exited;  // else killed by a signal
        int value;    // the exit status or the signal
    };

    std::mutex mutex;
    std::condition_variable ended;
    bool hasEnded = false;
    // Nothing when someone else reaped the child (e.g. SIGCHLD ignored).
    std::optional<End> end;
};

CChildProcess::CChildProcess(pid_t pid, bool guarded)
    : m_pid(pid), m_state(std::make_shared<EndState>()), m_watcher(Watch, pid, guarded, m_state) {}

CChildProcess::~CChildProcess() {
    bool hasEnded = false;
    {
        std::lock_guard lock(m_state->mutex);
        hasEnded = m_state->hasEnded;
    }
    // A running child (the renderer after the run is over) is left to finish; its
    // watcher holds its own share of the state and reaps it alone.
    if (hasEnded) {
        m_watcher.join();
    } else {
        m_watcher.detach();
    }
}

// Waits without reaping first, and reaps under the lock: while `hasEnded` is false the
// pid, and so the group id, still belongs to our child, so Kill() can never signal a
// recycled one.
void CChildProcess::Watch(pid_t pid, bool guarded, const std::shared_ptr<EndState>& state) {
    siginfo_t info{};
    int waited = -1;
    do {
        waited = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    } while (waited == -1 && errno == EINTR);
    std::lock_guard lock(state->mutex);
    if (waited == -1) {
        // Reaped elsewhere (SIGCHLD ignored): the id may be another's by now, not signalled.
        if (guarded) {
            ReleaseGroup(pid);
        }
    } else {
        if (!guarded) {
            while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
            }
        } else if (!EndGuardedGroup(pid)) {
            return;  // a fatal signal handler took the group, and ends it with the process
        }
        state->end = EndState::End{info.si_code == CLD_EXITED, info.si_status};
    }
    state->hasEnded = true;
    state->ended.notify_all();
}

bool CChildProcess::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_state->mutex);
    return m_state->ended.wait_for(lock, timeout, [this] { return m_state->hasEnded; });
}

bool CChildProcess::HasEnded() {
    std::lock_guard lock(m_state->mutex);
    return m_state->hasEnded;
}

bool CChildProcess::Succeeded() {
    std::lock_guard lock(m_state->mutex);
    const std::optional<EndState::End>& end = m_state->end;
    return m_state->hasEnded && end && end->exited && end->value == 0;
}

std::string CChildProcess::DescribeEnd() {
    std::lock_guard lock(m_state->mutex);
    if (!m_state->hasEnded) {
        return "is still running";
    }
    if (!m_state->end) {
        return "ended, but its status was collected elsewhere";
    }
    const EndState::End& end = *m_state->end;
    return (end.exited ? "exited with status " : "was killed by signal ") +
           std::to_string(end.value);
}

void CChildProcess::Kill() {
    std::unique_lock lock(m_state->mutex);
    if (!m_state->hasEnded) {
        ::kill(-m_pid, SIGKILL);
    }
    m_state->ended.wait(lock, [this] { return m_state->hasEnded; });
}

}  // namespace platform
