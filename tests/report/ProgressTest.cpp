// The progress line of a report that runs over a second: on a terminal, and never in a
// file or pipe. A FIFO among the files holds the run until the test writes to it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/cli/CommandRun.h"
#include "tests/platform/TempDirectory.h"

namespace {

using cli_test::CStartedQuillmoss;
using cli_test::Stream;

constexpr auto kPatience = std::chrono::seconds(20);
const std::string kProgress = "quillmoss: 1/2 files, 1 functions";

struct ProgressCase {
    const char* name;
    Stream err;
    bool shown;
};

class ProgressTest : public testing::TestWithParam<ProgressCase> {
protected:
    // Writes function b into the FIFO `slow` that holds `run`, and checks that the run then
    // ends well with b reported.
    static void FeedAndFinish(CStartedQuillmoss& run, const std::filesystem::path& slow) {
        const int fifo = open(slow.c_str(), O_WRONLY);
        ASSERT_GE(fifo, 0);
        const std::string text = "int b(void)\n{\n  return 1;\n}\n";
        ASSERT_EQ(write(fifo, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fifo);
        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << run.Err();
        EXPECT_NE(run.Out().find(",b,1,1,4,"), std::string::npos) << run.Out();
    }

    platform_test::CTempDirectory m_files;
    platform_test::CTempDirectory m_io;
};

TEST_P(ProgressTest, IsShownOnATerminalOnly) {
    const std::filesystem::path good = m_files.Path() / "a.c";
    const std::filesystem::path slow = m_files.Path() / "b.c";
    std::ofstream(good) << "int a(void)\n{\n  return 0;\n}\n";
    ASSERT_EQ(mkfifo(slow.c_str(), 0600), 0);
    CStartedQuillmoss run({{"--report", "--format", "csv", good.string(), slow.string()}},
                          {Stream::kFile, Stream::kFile, GetParam().err}, m_io.Path());
    if (GetParam().shown) {
        ASSERT_TRUE(run.WaitForError(kProgress, kPatience)) << run.Err();
    } else {
        // Past the second after which a terminal would have shown it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    ASSERT_NO_FATAL_FAILURE(FeedAndFinish(run, slow));
    const std::string err = run.Err();
    EXPECT_EQ(err.find(kProgress) != std::string::npos, GetParam().shown) << err;
    if (GetParam().shown) {
        // The line is taken away at the end: the last thing written clears it.
        EXPECT_TRUE(err.ends_with("\r\033[K") || err.ends_with("\r\033[K\r\n")) << err;
    }
}

// One file alone is reported on the calling thread unless progress is to be shown.
TEST_F(ProgressTest, IsShownForASingleSlowFileToo) {
    const std::filesystem::path slow = m_files.Path() / "b.c";
    ASSERT_EQ(mkfifo(slow.c_str(), 0600), 0);
    CStartedQuillmoss run({{"--report", "--format", "csv", slow.string()}},
                          {Stream::kFile, Stream::kFile, Stream::kTerminal}, m_io.Path());
    ASSERT_TRUE(run.WaitForError("quillmoss: 0/1 files, 0 functions", kPatience)) << run.Err();
    ASSERT_NO_FATAL_FAILURE(FeedAndFinish(run, slow));
}

INSTANTIATE_TEST_SUITE_P(Streams, ProgressTest,
                         testing::Values(ProgressCase{"Terminal", Stream::kTerminal, true},
                                         ProgressCase{"File", Stream::kFile, false},
                                         ProgressCase{"ClosedPipe", Stream::kClosedPipe, false}),
                         [](const testing::TestParamInfo<ProgressCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
