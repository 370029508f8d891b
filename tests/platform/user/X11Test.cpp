// The X11 display under an Xvfb of the test's own: the dialog appears as a window with
// its caption, Enter sent by xdotool ends it, and a server that goes away ends the modal
// loop with one line on stderr. The dialog runs in a program of its own (DialogProbe),
// because a process chooses its display once.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/user/X11Peek.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);

// A program started with its output (and, apart, its errors) on pipes.
class CProgram {
public:
    CProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& setting) {
        int out[2];
        int err[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            if (variable.rfind("DISPLAY=", 0) != 0 &&
                variable.rfind("QUILLMOSS_DISPLAY=", 0) != 0) {
                environment.push_back(variable);
            }
        }
        environment.insert(environment.end(), setting.begin(), setting.end());
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (auto& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;
    ~CProgram() {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_out);
        close(m_err);
    }

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // Reads standard output until it holds `text`; false when the time is up first.
    bool WaitForOutput(const std::string& text) {
        const auto deadline = Clock::now() + kPatience;
        while (m_output.find(text) == std::string::npos) {
            if (!ReadSome(m_out, &m_output, deadline)) {
                return false;
            }
        }
        return true;
    }

    // Waits for the end: the exit status, or -1 when it had to be killed.
    int Finish() {
        const auto deadline = Clock::now() + kPatience;
        while (ReadSome(m_out, &m_output, deadline)) {
        }
        while (ReadSome(m_err, &m_errors, deadline)) {
        }
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                m_reaped = true;
                return -1;
            }
            usleep(10000);
        }
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& Output() const { return m_output; }
    const std::string& Errors() const { return m_errors; }

private:
    // One read of what is there; false at the end of the pipe or of the time.
    static bool ReadSome(int fd, std::string* into, Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0) {
            return false;
        }
        into->append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_out = -1;
    int m_err = -1;
    std::string m_output;
    std::string m_errors;
};

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::string candidate = rest.substr(0, colon);
        candidate += "/";
        candidate += program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return false;
}

// An Xvfb of the test's own on a display number it picks itself (-displayfd).
class CServer {
public:
    CServer()
        : m_program({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                    {}) {
        if (m_program.Started() && m_program.WaitForOutput("\n")) {
            m_display = ":" + m_program.Output().substr(0, m_program.Output().find('\n'));
        }
    }
    const std::string& Display() const { return m_display; }
    void Kill() {
        kill(m_program.Pid(), SIGKILL);
        m_program.Finish();
    }

private:
    CProgram m_program;
    std::string m_display;
};

constexpr const char* kCaption = "Cyclomatic Complexity Metric Value";

class X11Test : public testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("Xvfb")) {
            GTEST_SKIP() << "Xvfb is not installed: the X11 display is not tested";
        }
        ASSERT_TRUE(OnPath("xdotool")) << "xdotool is needed to find and drive the window";
    }

    // The id of the probe's window once it is there, found by its caption.
    static std::string FindWindow(const std::string& display) {
        CProgram search({"xdotool", "search", "--sync", "--name", kCaption},
                        {"DISPLAY=" + display});
        search.Finish();
        return search.Output().substr(0, search.Output().find('\n'));
    }
};

TEST_F(X11Test, DialogAppearsWithItsCaptionAndEnterEndsIt) {
    CServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    CProgram probe({QUILLMOSS_DIALOG_PROBE}, {"DISPLAY=" + server.Display()});
    ASSERT_TRUE(probe.WaitForOutput("x11\n")) << probe.Output();
    const std::string window = FindWindow(server.Display());
    ASSERT_FALSE(window.empty());
    CProgram name({"xdotool", "getwindowname", window}, {"DISPLAY=" + server.Display()});
    name.Finish();
    EXPECT_EQ(name.Output(), std::string(kCaption) + "\n");
    // Real key presses (XTEST) to the window given the focus.
    CProgram key({"xdotool", "windowfocus", "--sync", window, "key", "Return"},
                 {"DISPLAY=" + server.Display()});
    EXPECT_EQ(key.Finish(), 0) << key.Errors();
    EXPECT_EQ(probe.Finish(), 0) << probe.Errors();
    EXPECT_EQ(probe.Output(), "x11\nresult 1\n");
    EXPECT_EQ(probe.Errors(), "");
}

TEST_F(X11Test, WindowShowsThePaintedImageAndTheCloseRequestCancels) {
    CServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    CProgram probe({QUILLMOSS_DIALOG_PROBE}, {"DISPLAY=" + server.Display()});
    ASSERT_TRUE(probe.WaitForOutput("x11\n")) << probe.Output();
    const std::string found = FindWindow(server.Display());
    ASSERT_FALSE(found.empty());
    const unsigned long window = std::stoul(found);
    // The client area's top-left is the button face; the OK button's frame at (83, 87)
    // is the default button's black.
    EXPECT_EQ(WindowPixel(server.Display(), window, POINT{2, 2}, 0xC0C0C0), 0xC0C0C0U);
    EXPECT_EQ(WindowPixel(server.Display(), window, POINT{83, 87}, 0), 0U);
    EXPECT_TRUE(AskToClose(server.Display(), window));
    EXPECT_EQ(probe.Finish(), 0);
    EXPECT_EQ(probe.Output(), "x11\nresult 2\n");
}

TEST_F(X11Test, ServerGoneUnderAnOpenDialogEndsTheLoop) {
    CServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    CProgram probe({QUILLMOSS_DIALOG_PROBE}, {"DISPLAY=" + server.Display()});
    ASSERT_TRUE(probe.WaitForOutput("x11\n")) << probe.Output();
    ASSERT_FALSE(FindWindow(server.Display()).empty());
    server.Kill();
    EXPECT_EQ(probe.Finish(), 0);
    EXPECT_EQ(probe.Output(), "x11\nresult -1\n");
    EXPECT_NE(probe.Errors().find("the dialog \"" + std::string(kCaption) +
                                  "\" ended without an answer: the connection to the X server " +
                                  server.Display() + " was lost"),
              std::string::npos)
        << probe.Errors();
    EXPECT_EQ(probe.Errors().find('\n'), probe.Errors().size() - 1) << probe.Errors();
}

TEST_F(X11Test, NoServerMeansHeadlessWithTheReason) {
    // A display number no server of this test listens on.
    CProgram probe({QUILLMOSS_DIALOG_PROBE}, {"DISPLAY=:4711"});
    EXPECT_EQ(probe.Finish(), 0);
    EXPECT_EQ(probe.Output(), "headless: cannot open display ':4711'\n");
    CProgram unset({QUILLMOSS_DIALOG_PROBE}, {});
    EXPECT_EQ(unset.Finish(), 0);
    EXPECT_EQ(unset.Output(), "headless: DISPLAY is not set\n");
    CProgram asked({QUILLMOSS_DIALOG_PROBE}, {"DISPLAY=:4711", "QUILLMOSS_DISPLAY=headless"});
    EXPECT_EQ(asked.Finish(), 0);
    EXPECT_EQ(asked.Output(), "headless: \n");
}

}  // namespace
