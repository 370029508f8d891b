#include "tests/cli/CommandRun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/platform/TempDirectory.h"

extern char** environ;

namespace cli_test {
namespace {

// No run may hang the tests; the longest one waits about a second.
constexpr unsigned kRunLimitSeconds = 60;

std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(environment, [&](const std::string& entry) {
            return entry.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (change.find('=') != std::string::npos) {
            environment.push_back(change);
        }
    }
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& string : strings) {
        pointers.push_back(string.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// A pseudo-terminal whose master collects what the child writes to the slave.
struct Terminal {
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

std::string Drain(int master) {
    std::string bytes;
    char buffer[4096];
    ssize_t count = 0;
    // Once the child has closed the slave, reads return what is left, then fail (EIO).
    while ((count = read(master, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

}  // namespace

CommandResult RunQuillmoss(const CommandSetup& setup, const std::filesystem::path& scratch) {
    const std::filesystem::path inPath = scratch / "stdin";
    const std::filesystem::path outPath = scratch / "stdout";
    const std::filesystem::path errPath = scratch / "stderr";
    std::ofstream(inPath, std::ios::binary) << setup.input;

    std::vector<std::string> arguments{QUILLMOSS_BINARY};
    arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<std::string> environment = Environment(setup.environment);
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);
    const Terminal terminal = setup.outputToTerminal ? OpenTerminal() : Terminal{};
    const std::string outTarget = setup.outputToTerminal   ? terminal.slave
                                  : setup.outputTo.empty() ? outPath.string()
                                                           : setup.outputTo.string();
    struct rlimit addressSpace {};
    getrlimit(RLIMIT_AS, &addressSpace);
    if (setup.addressSpaceLimit != 0) {
        addressSpace.rlim_cur = static_cast<rlim_t>(setup.addressSpaceLimit);
    }

    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        const int in = open(inPath.c_str(), O_RDONLY);
        const int out = open(outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, STDIN_FILENO) < 0 ||
            dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
            (!setup.workingDirectory.empty() && chdir(setup.workingDirectory.c_str()) != 0)) {
            _exit(126);
        }
        if (setrlimit(RLIMIT_AS, &addressSpace) != 0) {
            _exit(126);
        }
        alarm(kRunLimitSeconds);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    CommandResult result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = setup.outputToTerminal   ? Drain(terminal.master)
                 : setup.outputTo.empty() ? platform_test::ReadFile(outPath)
                                          : "";
    result.err = platform_test::ReadFile(errPath);
    if (terminal.master >= 0) {
        close(terminal.master);
    }
    return result;
}

std::size_t LineCount(const std::string& text) {
    const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

}  // namespace cli_test
