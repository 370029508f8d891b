#include "platform/Grandchild.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>

namespace platform {
namespace {

// The child's status when it could not start the grandchild.
constexpr int kNoGrandchild = 1;

// In the grandchild: every descriptor but `kept` (sorted) closed, so that no pipe of the
// caller (a shell reading the command's output) waits for it. No allocation after a fork.
void KeepOnly(const std::vector<int>& kept) {
    unsigned first = 0;
    for (int descriptor : kept) {
        if (static_cast<unsigned>(descriptor) > first) {
            close_range(first, static_cast<unsigned>(descriptor) - 1, 0);
        }
        first = static_cast<unsigned>(descriptor) + 1;
    }
    close_range(first, UINT_MAX, 0);
}

void CloseAll(const std::vector<int>& descriptors) {
    for (int descriptor : descriptors) {
        close(descriptor);
    }
}

}  // namespace

// Two forks, so that a long-lived caller (the IDE) is left no child to reap but the one
// it waits for at once. The grandchild starts its work when the pipe ends, which is once
// this process has closed its copies and the child has ended: so a last close of a
// descriptor it holds, which may free a file, is always the grandchild's.
bool RunInGrandchild(const std::vector<int>& kept, const std::function<void()>& work) {
    int ended[2];
    if (pipe2(ended, O_CLOEXEC) != 0) {
        CloseAll(kept);
        return false;
    }
    std::vector<int> sorted = kept;
    sorted.push_back(ended[0]);
    std::sort(sorted.begin(), sorted.end());

    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t child = fork();
    if (child == 0) {
        // Nothing of the caller's signal handling (it may end the caller's children).
        for (int signal = 1; signal < NSIG; ++signal) {
            ::signal(signal, SIG_DFL);
        }
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            KeepOnly(sorted);
            char byte = 0;
            while (read(ended[0], &byte, 1) > 0) {
            }
            work();
            _exit(0);  // closes what it held
        }
        _exit(grandchild > 0 ? 0 : kNoGrandchild);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    CloseAll(kept);
    close(ended[0]);
    close(ended[1]);
    if (child < 0) {
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
