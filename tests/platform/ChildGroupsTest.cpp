// The process groups of the programs the shell starts: what is left of them once the
// program has ended or was killed, guarded and not.
#include "platform/ChildGroups.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <cerrno>
#include <string>
#include <thread>

#include "platform/Drives.h"
#include "platform/Shell.h"
#include "tests/platform/ChildTest.h"
#include "tests/platform/TempDirectory.h"

namespace platform {
namespace {

using platform_test::AwaitPid;
using platform_test::GroupIsGone;
using platform_test::kPatience;
using platform_test::StartInC;

// Running: it exists and is not a zombie.
bool IsRunning(pid_t pid) {
    return std::filesystem::exists("/proc/" + std::to_string(pid)) && !platform_test::IsZombie(pid);
}

struct GroupCase {
    const char* name;
    bool guarded;
    bool leaderWaits;  // for its helper; else it exits once told, leaving the helper behind
    bool kill;         // stopped by Kill(), else waited for
    bool helperLives;  // what is expected of the helper afterwards
};

void PrintTo(const GroupCase& test, std::ostream* stream) {
    *stream << test.name;
}

class ChildGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDrives();
        MapDrive('C', m_c.Path());
    }
    void TearDown() override {
        GuardChildGroups(false);
        ResetDrives();
    }

    platform_test::CTempDirectory m_c;
};

class ChildGroupsCase : public ChildGroupsTest, public ::testing::WithParamInterface<GroupCase> {};

// The program starts a helper in its group, which would outlast the test by far.
TEST_P(ChildGroupsCase, LeavesTheHelperOnlyWhenUnguardedAndNotKilled) {
    const GroupCase& test = GetParam();
    GuardChildGroups(test.guarded);
    const std::string script =
        std::string("-c \"sleep 300 & echo $! > helper.pid; ") +
        (test.leaderWaits ? "wait\"" : "while [ ! -e go ]; do sleep 0.01; done\"");
    const std::shared_ptr<CChildProcess> leader = StartInC("sh", script.c_str());
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(getpgid(leader->Pid()), leader->Pid()) << "a group of its own";
    const pid_t helper = AwaitPid(m_c.Path() / "helper.pid");
    ASSERT_GT(helper, 0);
    EXPECT_EQ(getpgid(helper), leader->Pid());
    std::ofstream(m_c.Path() / "go").close();

    if (test.kill) {
        leader->Kill();
    } else {
        ASSERT_TRUE(leader->WaitFor(kPatience));
    }
    EXPECT_FALSE(platform_test::IsZombie(leader->Pid()));
    if (test.guarded) {
        // Reaped whole before the leader counts as ended: nothing of it is left at all.
        EXPECT_TRUE(GroupIsGone(leader->Pid()));
    }
    // An unguarded helper killed is reaped by init, in its own time.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!test.helperLives && IsRunning(helper) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(IsRunning(helper), test.helperLives);
    kill(helper, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChildGroupsCase,
    ::testing::Values(GroupCase{"GuardedKilled", true, true, true, false},
                      GroupCase{"GuardedLeaderExits", true, false, false, false},
                      GroupCase{"UnguardedKilled", false, true, true, false},
                      GroupCase{"UnguardedLeaderExits", false, false, false, true}),
    [](const ::testing::TestParamInfo<GroupCase>& param) { return std::string(param.param.name); });

TEST_F(ChildGroupsTest, StartsNoMoreGuardedProgramsThanItCanGuard) {
    GuardChildGroups(true);
    std::vector<std::shared_ptr<CChildProcess>> running;
    for (int count = 0; count < kMostGuardedGroups; ++count) {
        running.push_back(StartInC("sleep", "30"));
        ASSERT_NE(running.back(), nullptr) << LastShellLaunch()->failure;
    }
    EXPECT_EQ(ShellExecute(nullptr, "open", "sleep", "30", "C:\\", SW_HIDE), 0);
    EXPECT_EQ(LastShellLaunch()->failure, "too many programs are running to watch another");
    for (const std::shared_ptr<CChildProcess>& child : running) {
        child->Kill();
    }
    // Each slot is free again once its group has ended.
    const std::shared_ptr<CChildProcess> another = StartInC("true", "");
    ASSERT_NE(another, nullptr) << LastShellLaunch()->failure;
    EXPECT_TRUE(another->WaitFor(kPatience));
}

}  // namespace
}  // namespace platform
