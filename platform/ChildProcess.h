// A program started by the shell's execute operation.
#pragma once

#include <sys/types.h>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// The child leads a process group of its own (ChildGroups.h). Owns a watcher that reaps
// the child as soon as it ends, so no zombie is left whether or not anyone waits; when
// the group is guarded, the watcher ends the whole group then and reaps all of it.
// Shared between the shell and any front end. Destroying it while the child runs lets
// the child go on; the watcher still reaps it.
class CChildProcess {
public:
    // REQUIRES: `pid` is an unreaped child leading its own group; `guarded` when that
    // group is in the guarded table.
    CChildProcess(pid_t pid, bool guarded);
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }

    // True once the child has ended (and a guarded group with it); waits at most
    // `timeout` for that.
    bool WaitFor(std::chrono::milliseconds timeout);
    bool HasEnded();
    // REQUIRES: HasEnded(). True when it exited with status 0.
    bool Succeeded();
    // REQUIRES: HasEnded(). "exited with status 1", "was killed by signal 9".
    std::string DescribeEnd();

    // Kills the child's process group (SIGKILL) and waits until the child is reaped.
    void Kill();

private:
    // Shared with the watcher, which may outlive this object.
    struct EndState;

    static void Watch(pid_t pid, bool guarded, const std::shared_ptr<EndState>& state);

    const pid_t m_pid;
    std::shared_ptr<EndState> m_state;
    std::thread m_watcher;
};

}  // namespace platform
