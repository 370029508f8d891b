#include "platform/ChildProcess.h"

#include <sys/wait.h>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>

namespace platform {

struct CChildProcess::EndState {
    std::mutex mutex;
    std::condition_variable ended;
    bool hasEnded = false;
    // The wait status; nothing when someone else reaped the child (e.g. SIGCHLD ignored).
    std::optional<int> status;
};

CChildProcess::CChildProcess(pid_t pid)
    : m_pid(pid), m_state(std::make_shared<EndState>()), m_watcher(Watch, pid, m_state) {}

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
// pid still belongs to our child, so Kill() can never signal a recycled pid.
void CChildProcess::Watch(pid_t pid, const std::shared_ptr<EndState>& state) {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) == -1 &&
           errno == EINTR) {
    }
    std::lock_guard lock(state->mutex);
    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = waitpid(pid, &status, 0);
    } while (reaped == -1 && errno == EINTR);
    if (reaped == pid) {
        state->status = status;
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
    const std::optional<int>& status = m_state->status;
    return m_state->hasEnded && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::string CChildProcess::DescribeEnd() {
    std::lock_guard lock(m_state->mutex);
    if (!m_state->hasEnded) {
        return "is still running";
    }
    if (!m_state->status) {
        return "ended, but its status was collected elsewhere";
    }
    const int status = *m_state->status;
    if (WIFEXITED(status)) {
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    }
    return "was killed by signal " + std::to_string(WTERMSIG(status));
}

void CChildProcess::Kill() {
    std::unique_lock lock(m_state->mutex);
    if (!m_state->hasEnded) {
        ::kill(m_pid, SIGKILL);
    }
    m_state->ended.wait(lock, [this] { return m_state->hasEnded; });
}

}  // namespace platform
