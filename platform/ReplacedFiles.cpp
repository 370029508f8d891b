#include "platform/ReplacedFiles.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>

namespace platform {
namespace {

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

// Two forks, so that a long-lived caller (the IDE) is left no child to reap but the one
// it waits for at once. The grandchild holds the files until the pipe ends, which is once
// this process has closed its copies and the child has ended: so the last close, which
// frees them, is always the grandchild's. Closes `held` in this process in every case.
void HandOver(const std::vector<int>& held) {
    int ended[2];
    if (pipe2(ended, O_CLOEXEC) != 0) {
        CloseAll(held);
        return;
    }
    std::vector<int> kept = held;
    kept.push_back(ended[0]);
    std::sort(kept.begin(), kept.end());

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
        if (fork() == 0) {
            KeepOnly(kept);
            char byte = 0;
            while (read(ended[0], &byte, 1) > 0) {
            }
            _exit(0);  // closes the held files: they are freed now
        }
        _exit(0);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    CloseAll(held);
    close(ended[0]);
    close(ended[1]);
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace

void CReplacedFiles::Hold(const std::filesystem::path& target) {
    const int descriptor = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1 ||
        status.st_size < kFreeOffThePathBytes) {
        close(descriptor);
        return;
    }
    m_held.push_back(descriptor);
}

CReplacedFiles::~CReplacedFiles() {
    if (!m_held.empty()) {
        HandOver(m_held);
    }
}

}  // namespace platform
