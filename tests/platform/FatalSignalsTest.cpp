// The fatal signal handler, run in a child of the test: the child starts a program that
// leaves a helper in its group, and takes the signal.
#include "platform/FatalSignals.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ChildGroups.h"
#include "platform/Drives.h"
#include "tests/platform/ChildTest.h"
#include "tests/platform/TempDirectory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform_test::AwaitPid;
using platform_test::ReadFile;
using platform_test::StartInC;

// The hooks note that they ran in this file, named before the child starts.
char g_hookFile[PATH_MAX];

void Mark(char mark) noexcept {
    const int file = open(g_hookFile, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (file >= 0) {
        const ssize_t written = write(file, &mark, 1);
        static_cast<void>(written);  // a lost mark fails the test
        close(file);
    }
}
void FirstHook() noexcept {
    Mark('1');
}
void SecondHook() noexcept {
    Mark('2');
}

void SendToSelf(int signal) {
    kill(getpid(), signal);
}

// As `quillmoss | true` does when it prints the value.
void WriteToAClosedPipe(int /*signal*/) {
    int ends[2];
    if (pipe(ends) == 0) {
        close(ends[0]);
        const ssize_t written = write(ends[1], "x", 1);
        static_cast<void>(written);
    }
}

class FatalSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDrives();
        MapDrive('C', m_c.Path());
        const std::string hooks = (m_c.Path() / "hooks.txt").string();
        ASSERT_LT(hooks.size(), sizeof g_hookFile);
        std::strcpy(g_hookFile, hooks.c_str());
        std::ofstream(Picture()) << "partial";
        std::ofstream(Drawing()) << "partial";
        // The child must not join the watcher threads of this process, which it has not:
        // a failed start makes the launch record let go of the last program here.
        ShellExecute(nullptr, "print", "true", "", "C:\\", SW_HIDE);
    }
    void TearDown() override { ResetDrives(); }

    fs::path Picture() const { return m_c.Path() / "graph.png"; }
    fs::path Drawing() const { return m_c.Path() / "flow.svg"; }

    // In the child: handlers, hooks and a guarded program whose helper is running.
    void StartGuardedProgram() const {
        GuardChildGroups(true);
        InstallFatalSignalHandlers();
        if (!AddFatalSignalHook(FirstHook) || !AddFatalSignalHook(SecondHook) ||
            !StartInC("sh",
                      "-c \"echo $$ > leader.pid; sleep 300 & echo $! > helper.pid; wait\"") ||
            AwaitPid(m_c.Path() / "helper.pid") == 0) {
            std::_Exit(100);
        }
    }

    platform_test::CTempDirectory m_c;
};

struct SignalCase {
    const char* name;
    int signal;
    void (*deliver)(int signal);
};

void PrintTo(const SignalCase& test, std::ostream* stream) {
    *stream << test.name;
}

class FatalSignalsCase : public FatalSignalsTest,
                         public ::testing::WithParamInterface<SignalCase> {};

TEST_P(FatalSignalsCase, EndTheGroupRemoveThePictureRunTheHooksAndKillWithTheSignal) {
    const SignalCase& test = GetParam();
    EXPECT_EXIT(
        {
            StartGuardedProgram();
            if (!RemoveOnFatalSignal({Picture().native(), Drawing().native()})) {
                std::_Exit(101);
            }
            test.deliver(test.signal);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(test.signal), "");
    EXPECT_FALSE(fs::exists(Picture()));
    EXPECT_FALSE(fs::exists(Drawing()));
    EXPECT_EQ(ReadFile(m_c.Path() / "hooks.txt"), "12");
    // The child reaped the whole group before it died: not even a zombie is left.
    for (const char* file : {"leader.pid", "helper.pid"}) {
        SCOPED_TRACE(file);
        const pid_t member = AwaitPid(m_c.Path() / file);
        ASSERT_GT(member, 0);
        EXPECT_EQ(kill(member, 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FatalSignalsCase,
                         ::testing::Values(SignalCase{"Term", SIGTERM, SendToSelf},
                                           SignalCase{"Interrupt", SIGINT, SendToSelf},
                                           SignalCase{"HangUp", SIGHUP, SendToSelf},
                                           SignalCase{"BrokenPipe", SIGPIPE, WriteToAClosedPipe}),
                         [](const ::testing::TestParamInfo<SignalCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(FatalSignalsTest, LeavesAFileNoLongerNamed) {
    EXPECT_EXIT(
        {
            StartGuardedProgram();
            RemoveOnFatalSignal({Picture().native(), Drawing().native()});
            RemoveOnFatalSignal({Drawing().native()});
            SendToSelf(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(ReadFile(Picture()), "partial");
    EXPECT_FALSE(fs::exists(Drawing()));
    EXPECT_FALSE(RemoveOnFatalSignal({std::string(PATH_MAX, 'x')}));
    EXPECT_FALSE(RemoveOnFatalSignal(
        std::vector<std::string>(kMostFatalSignalRemovals + 1, Picture().native())));
}

// As nohup leaves SIGHUP: the user asked for the command to outlive the terminal.
TEST_F(FatalSignalsTest, ASignalIgnoredBeforeStaysIgnored) {
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            InstallFatalSignalHandlers();
            SendToSelf(SIGHUP);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(FatalSignalsTest, TakesNoMoreHooksThanItHasRoomFor) {
    EXPECT_EXIT(
        {
            for (int count = 0; count < kMostFatalSignalHooks; ++count) {
                if (!AddFatalSignalHook(FirstHook)) {
                    std::_Exit(1);
                }
            }
            std::_Exit(AddFatalSignalHook(SecondHook) ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
