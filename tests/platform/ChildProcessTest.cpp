/*
 * Starts real programs through the shell layer and checks what the child object tells of their
 * end: by exit status, by a signal, or by Kill(). Each test runs in a temporary directory mapped
 * as drive C, where children and test can meet through files. The process table in /proc serves as
 * the independent witness that an ended child was also reaped, even when its object is already
 * gone.
 */
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include "platform/Drives.h"
#include "tests/platform/ChildTest.h"
#include "tests/platform/TempDirectory.h"

namespace platform {
namespace {

using platform_test::IsZombie;
using platform_test::kPatience;
using platform_test::StartInC;

class ChildProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDrives();
        // StartInC launches in C:\, so this mapping decides where the children run and where go
        // and done.txt lie.
        MapDrive('C', m_c.Path());
    }
    void TearDown() override { ResetDrives(); }

    platform_test::CTempDirectory m_c;
};

struct EndCase {
    const char* file;
    const char* parameters;
    bool succeeded;
    const char* description;
};

TEST_F(ChildProcessTest, ReportsHowTheChildEndedAndLeavesNoZombie) {
    const EndCase cases[] = {
        {"true", "", true, "exited with status 0"},
        {"sh", "-c \"exit 3\"", false, "exited with status 3"},
        {"sh", "-c \"kill -TERM $$\"", false, "was killed by signal 15"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.parameters);
        const std::shared_ptr<CChildProcess> child = StartInC(c.file, c.parameters);
        ASSERT_NE(child, nullptr);
        // The end is awaited before it is examined. ASSERT stops here on a timeout, since the
        // checks below would only describe a child still running.
        ASSERT_TRUE(child->WaitFor(kPatience));
        EXPECT_TRUE(child->HasEnded());
        EXPECT_EQ(child->Succeeded(), c.succeeded);
        EXPECT_EQ(child->DescribeEnd(), c.description);
        EXPECT_FALSE(IsZombie(child->Pid()));
    }
}

TEST_F(ChildProcessTest, KillEndsARunningChild) {
    const std::shared_ptr<CChildProcess> child = StartInC("sleep", "30");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->HasEnded());
    child->Kill();
    EXPECT_TRUE(child->HasEnded());
    EXPECT_FALSE(child->Succeeded());
    EXPECT_EQ(child->DescribeEnd(), "was killed by signal 9");
    EXPECT_FALSE(IsZombie(child->Pid()));
    child->Kill();  // a second time finds it ended and returns
}

TEST_F(ChildProcessTest, DestroyingTheObjectLetsTheChildFinishAndStillReapsIt) {
    // The child waits for a file we create only after the object is gone.
    std::shared_ptr<CChildProcess> child =
        StartInC("sh", "-c \"while [ ! -e go ]; do sleep 0.01; done; echo done > done.txt\"");
    ASSERT_NE(child, nullptr);
    // Taken now because the object cannot be asked after the reset, and the pid is all that is
    // left to follow the child by.
    const pid_t pid = child->Pid();
    ASSERT_TRUE(StartInC("true", ""));  // the launch record lets go of its share
    child.reset();

    std::ofstream(m_c.Path() / "go").close();
    // Reaped means gone from /proc; a zombie would stay until the deadline.
    const std::filesystem::path procEntry = "/proc/" + std::to_string(pid);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::filesystem::exists(procEntry) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The shell writes this before it exits, so once the pid has left /proc the text is complete.
    // It also shows that dropping the object did not kill the child.
    EXPECT_EQ(platform_test::ReadFile(m_c.Path() / "done.txt"), "done\n");
    EXPECT_FALSE(IsZombie(pid));
}

}  // namespace
}  // namespace platform
