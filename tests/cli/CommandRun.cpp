/*
 * Runs the program at QUILLMOSS_BINARY as a child process, with the arguments, environment,
 * streams and limits a test chooses, and hands back its status and output. The constructor
 * prepares everything and starts the child, Wait collects its status once, and Out and Err read
 * what was written so far, from files in the scratch directory or from a pseudo-terminal. Input
 * and output on the terminal share one master and one text buffer, so Out and Err return the same
 * text when both are terminals. RunQuillmoss goes through these steps for a run that needs no
 * interaction.
 */
#include "tests/cli/CommandRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/platform/TempDirectory.h"

namespace cli_test {
namespace {

// No run may hang the tests; the longest one waits about a second.
constexpr unsigned kRunLimitSeconds = 60;

// Starts from the test's own environment. A change "NAME=value" replaces the variable, and a bare
// "NAME" removes it.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(environment, [&](const std::string& entry) {
            // The "=" is part of the comparison, so a change to "PATH" leaves "PATHS=x" alone.
            return entry.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (change.find('=') != std::string::npos) {
            environment.push_back(change);
        }
    }
    return environment;
}

// The pointers lead into `strings`, which must outlive them unchanged; the null at the end is what
// execve stops at.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& string : strings) {
        pointers.push_back(string.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A pseudo-terminal whose master collects what the child writes to the slave.
struct Terminal {
    // Stays -1 when no terminal is in use. If a later setup step fails, `slave` stays empty, the
    // child cannot open it and exits with 126.
    int master = -1;
    std::string slave;
};

Terminal OpenTerminal() {
    Terminal terminal;
    terminal.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal.master >= 0 && grantpt(terminal.master) == 0 && unlockpt(terminal.master) == 0) {
        terminal.slave = ptsname(terminal.master);
    }
    return terminal;
}

}  // namespace

CommandResult RunQuillmoss(const CommandSetup& setup, const std::filesystem::path& scratch) {
    StreamSetup streams;
    if (setup.outputToTerminal) {
        streams.out = Stream::kTerminal;
    }
    CStartedQuillmoss run(setup, streams, scratch);
    const int status = run.Wait();
    CommandResult result;
    // A death by signal is reported as shells do: SIGKILL, number 9, gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = run.Out();
    result.err = run.Err();
    return result;
}

std::size_t LineCount(const std::string& text) {
    const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // A last line without a newline counts too: "a\nb" and "a\nb\n" both give 2, and an empty text
    // 0.
    return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

CStartedQuillmoss::CStartedQuillmoss(const CommandSetup& setup, StreamSetup streams,
                                     const std::filesystem::path& scratch)
    : m_streams(streams),
      m_outPath(setup.outputTo.empty() ? scratch / "stdout" : setup.outputTo),
      m_errPath(scratch / "stderr"),
      m_outToGivenFile(!setup.outputTo.empty()) {
    const std::filesystem::path inPath = scratch / "stdin";
    // The temporary stream closes at the end of this statement, so the input is written out before
    // the child opens the file.
    std::ofstream(inPath, std::ios::binary) << setup.input;

    std::vector<std::string> arguments{QUILLMOSS_BINARY};
    arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<std::string> environment = Environment(setup.environment);
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);

    const bool anyTerminal = streams.in == Stream::kTerminal || streams.out == Stream::kTerminal ||
                             streams.err == Stream::kTerminal;
    const Terminal terminal = anyTerminal ? OpenTerminal() : Terminal{};
    m_master = terminal.master;
    if (m_master >= 0) {
        // If the program inherited the master, closing it here would not hang up the terminal.
        fcntl(m_master, F_SETFD, FD_CLOEXEC);
    }
    int pipeEnds[2] = {-1, -1};
    if (streams.out == Stream::kClosedPipe && pipe2(pipeEnds, O_CLOEXEC) == 0) {
        // With no reader left before the child starts, its first write to standard output already
        // meets a broken pipe.
        close(pipeEnds[0]);
    }
    const auto target = [&](Stream stream, const std::filesystem::path& file) {
        return stream == Stream::kTerminal ? terminal.slave : file.string();
    };
    const std::string in = target(streams.in, inPath);
    const std::string out = target(streams.out, m_outPath);
    const std::string err = target(streams.err, m_errPath);
    const std::string& directory = setup.workingDirectory.native();
    struct rlimit addressSpace {};
    getrlimit(RLIMIT_AS, &addressSpace);
    if (setup.addressSpaceLimit != 0) {
        // Just the soft limit changes; the hard one read above is kept, and a setup of 0 leaves
        // both as they were.
        addressSpace.rlim_cur = static_cast<rlim_t>(setup.addressSpaceLimit);
    }

    m_pid = fork();
    if (m_pid == 0) {
        // Only calls that are safe between fork and exec.
        struct sigaction standard {};
        // Ignored signals and the signal mask survive execve, so without these resets the program
        // would start with whatever the test runner had set.
        standard.sa_handler = SIG_DFL;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
            sigaction(signal, &standard, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int inDescriptor = open(in.c_str(), O_RDONLY);
        const int outDescriptor = streams.out == Stream::kClosedPipe
                                      ? pipeEnds[1]
                                      : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errDescriptor = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The files are opened before chdir, so relative paths still count from the test's
        // directory. Any failure here ends in 126, a failed execve in 127.
        if (inDescriptor < 0 || outDescriptor < 0 || errDescriptor < 0 ||
            dup2(inDescriptor, STDIN_FILENO) < 0 || dup2(outDescriptor, STDOUT_FILENO) < 0 ||
            dup2(errDescriptor, STDERR_FILENO) < 0 ||
            (!directory.empty() && chdir(directory.c_str()) != 0) ||
            setrlimit(RLIMIT_AS, &addressSpace) != 0) {
            _exit(126);
        }
        // A pending alarm survives execve, so SIGALRM ends a program that hangs, and Wait returns.
        alarm(kRunLimitSeconds);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pipeEnds[1] >= 0) {
        close(pipeEnds[1]);
    }
}

CStartedQuillmoss::~CStartedQuillmoss() {
    // A child already waited for is left alone, since its process number may belong to another
    // process by now.
    if (m_pid > 0 && !m_ended) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_master >= 0) {
        close(m_master);
    }
}

void CStartedQuillmoss::Type(const std::string& bytes) const {
    if (m_master >= 0) {
        const ssize_t written = write(m_master, bytes.data(), bytes.size());
        static_cast<void>(written);  // a short write shows as a run that never got its text
    }
}

void CStartedQuillmoss::ReadTerminal(int timeoutMilliseconds) {
    pollfd ready{m_master, POLLIN, 0};
    if (m_master < 0) {
        return;
    }
    char buffer[4096];
    // The timeout starts anew for each read, so this returns after that long without output, not
    // after a fixed total.
    while (poll(&ready, 1, timeoutMilliseconds) > 0) {
        // Once every slave is closed, what is left is read, then reads fail (EIO).
        const ssize_t count = read(m_master, buffer, sizeof buffer);
        if (count <= 0) {
            return;
        }
        m_terminal.append(buffer, static_cast<std::size_t>(count));
    }
}

bool CStartedQuillmoss::WaitForOutput(const std::string& part, std::chrono::milliseconds patience) {
    return WaitForText(&CStartedQuillmoss::Out, part, patience);
}

bool CStartedQuillmoss::WaitForError(const std::string& part, std::chrono::milliseconds patience) {
    return WaitForText(&CStartedQuillmoss::Err, part, patience);
}

bool CStartedQuillmoss::WaitForText(std::string (CStartedQuillmoss::*written)(),
                                    const std::string& part, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The text is searched before the clock is checked, so even a patience of zero gets one look.
    while ((this->*written)().find(part) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // A terminal whose slave is not open yet reads as hung up at once.
        ReadTerminal(20);
        // Without a terminal ReadTerminal returns at once, and this pause alone keeps the loop
        // from spinning.
        usleep(20000);
    }
    return true;
}

int CStartedQuillmoss::Wait() {
    if (!m_ended && m_pid > 0) {
        // A signal caught by the test can interrupt the wait, which is then repeated. Later calls
        // return the stored status.
        while (waitpid(m_pid, &m_status, 0) == -1 && errno == EINTR) {
        }
        m_ended = true;
    }
    return m_status;
}

std::string CStartedQuillmoss::Out() {
    switch (m_streams.out) {
        case Stream::kTerminal:
            ReadTerminal(0);
            return m_terminal;
        case Stream::kClosedPipe:
            return "";
        case Stream::kFile:
            break;
    }
    // A file the test named (such as /dev/full) is not read back.
    return m_outToGivenFile ? "" : platform_test::ReadFile(m_outPath);
}

std::string CStartedQuillmoss::Err() {
    if (m_streams.err == Stream::kTerminal) {
        ReadTerminal(0);
        return m_terminal;
    }
    return platform_test::ReadFile(m_errPath);
}

bool IsSpare(const std::filesystem::path& entry) {
    const std::string name = entry.filename().string();
    // Both ends must match: ".a.spare" is one, "a.spare" is not.
    return name.front() == '.' && name.ends_with(".spare");
}

}  // namespace cli_test
