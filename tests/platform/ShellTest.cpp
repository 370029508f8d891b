/*
 * Starts real host programs through ShellExecute and checks what comes back: the result, the last
 * error and the launch record that LastShellLaunch returns. C: and D: are mapped to two fresh
 * temporary directories before each test, so a child can be judged by the files it leaves there. A
 * child may still be running when ShellExecute returns, so the tests wait for it before they read
 * those files. Tests of visible output also put a file in place of this process's stdout and
 * stderr around the launch, which the child then inherits or not.
 */
#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

#include "platform/Drives.h"
#include "tests/platform/ChildTest.h"
#include "tests/platform/TempDirectory.h"

namespace platform {
namespace {

using platform_test::kPatience;
using platform_test::ReadFile;
using platform_test::StartInC;

class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The drive map outlives a fixture, so it is cleared before the test as well as after it.
        // A mapping of E: left from elsewhere would spoil the case that expects E: to be unmapped.
        ResetDrives();
        MapDrive('C', m_c.Path());
        MapDrive('D', m_d.Path());
    }
    void TearDown() override { ResetDrives(); }

    // Runs `file` hidden in C:\ and waits for it; true when it exited with status 0.
    static bool RunInC(const char* file, const char* parameters) {
        const std::shared_ptr<CChildProcess> child = StartInC(file, parameters);
        // The order matters: there may be no child at all, and the exit status means something
        // only once the wait has succeeded. A child that outlasts kPatience counts as a failure.
        return child != nullptr && child->WaitFor(kPatience) && child->Succeeded();
    }

    // Members are destroyed after TearDown, so the drives are unmapped before the directories
    // behind them are removed.
    platform_test::CTempDirectory m_c;
    platform_test::CTempDirectory m_d;
};

// Sends our own stdout and stderr to a file until destroyed.
class CCapturedOutput {
public:
    // The duplicates made in the initializer list keep the original streams open, so that the
    // destructor can put them back.
    explicit CCapturedOutput(const std::filesystem::path& file)
        : m_stdout(dup(STDOUT_FILENO)), m_stderr(dup(STDERR_FILENO)) {
        // Text that stdio still buffers belongs to the old stdout; flushed later, it would land in
        // the capture file.
        std::fflush(nullptr);
        const int capture = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(capture, STDOUT_FILENO);
        dup2(capture, STDERR_FILENO);
        // Descriptors 1 and 2 keep the file open. They share one file offset, so text from stdout
        // and stderr follows on instead of overwriting.
        close(capture);
    }
    ~CCapturedOutput() {
        // Whatever was buffered during the capture has to reach the file before the descriptors
        // change back.
        std::fflush(nullptr);
        dup2(m_stdout, STDOUT_FILENO);
        dup2(m_stderr, STDERR_FILENO);
        close(m_stdout);
        close(m_stderr);
    }
    // A copy would restore and close the same two descriptors a second time.
    CCapturedOutput(const CCapturedOutput&) = delete;
    CCapturedOutput& operator=(const CCapturedOutput&) = delete;

private:
    const int m_stdout;
    const int m_stderr;
};

TEST_F(ShellExecuteTest, ChildRunsInTheMappedDirectoryWithWindowsPathsMadeHostPaths) {
    SetCurrentDrive('D');  // rooted arguments still go to C:, the child's drive
    // The `sh` after the quoted script becomes $0, so "$@" begins with the first path. Inside the
    // script, \" stands for a quote that does not end the argument.
    ASSERT_TRUE(RunInC("sh", R"(-c "pwd > here.txt; printf '%s\n' \"$@\" > args.txt" sh )"
                             R"(\.\output.dot c:\sub\f.txt "d:\my files\x" -o graph.png)"));
    std::string here = ReadFile(m_c.Path() / "here.txt");
    ASSERT_FALSE(here.empty());
    here.pop_back();
    EXPECT_TRUE(std::filesystem::equivalent(here, m_c.Path()));
    // `\.\output.dot` loses its dot and lands on C:, the quoted path stays one argument in spite
    // of its space, and the two words that are not Windows paths pass unchanged.
    EXPECT_EQ(ReadFile(m_c.Path() / "args.txt"),
              (m_c.Path() / "output.dot").string() + "\n" + (m_c.Path() / "sub/f.txt").string() +
                  "\n" + (m_d.Path() / "my files/x").string() + "\n-o\ngraph.png\n");
    EXPECT_EQ(LastShellLaunch()->failure, "");
}

TEST_F(ShellExecuteTest, FindsProgramsOnPathWithOrWithoutExe) {
    // The suffix is dropped in either case, so each name has to resolve to an absolute path that
    // ends in `sh`.
    for (const char* file : {"sh", "sh.exe", "sh.EXE"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(RunInC(file, "-c \"exit 0\""));
        const std::filesystem::path program = LastShellLaunch()->program;
        EXPECT_TRUE(program.is_absolute());
        EXPECT_EQ(program.filename(), "sh");
    }
}

TEST_F(ShellExecuteTest, ProgramNamedByAWindowsPathIsMappedAndTheVerbMayBeNull) {
    const std::filesystem::path tool = m_d.Path() / "tool.sh";
    // The unnamed stream closes at the end of this statement. Linux refuses to execute a file that
    // is still open for writing.
    std::ofstream(tool) << "#!/bin/sh\necho \"$1\" > ran.txt\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    // By the Win32 convention a result above 32 means success; lower values are error codes.
    ASSERT_GT(ShellExecute(nullptr, nullptr, "D:\\tool.sh", "yes", "C:\\", SW_HIDE), 32);
    EXPECT_EQ(LastShellLaunch()->program, tool.string());
    ASSERT_TRUE(LastShellLaunch()->process->WaitFor(kPatience));
    EXPECT_EQ(ReadFile(m_c.Path() / "ran.txt"), "yes\n");
}

// The verb, file and directory go into the call; the other three are its return value, the last
// error and the text in the launch record.
struct FailureCase {
    const char* verb;
    const char* file;
    const char* directory;
    HINSTANCE result;
    std::uint32_t lastError;
    const char* failure;
};

TEST_F(ShellExecuteTest, FailuresAreReportedAndExplained) {
    std::ofstream(m_c.Path() / "data.txt") << "not a program\n";
    // data.txt exists but lacks execute permission. The last three rows name `true`, a program
    // found on PATH, so that only the directory or the verb can be what fails.
    const FailureCase cases[] = {
        {"open", "quillmoss-missing.exe", "C:\\", SE_ERR_FNF, 2,
         "quillmoss-missing.exe was not found on PATH"},
        {"open", "c:\\data.txt", "C:\\", SE_ERR_FNF, 2, "c:\\data.txt is not an executable file"},
        {"open", "c:\\missing\\tool", "C:\\", SE_ERR_FNF, 2,
         "c:\\missing\\tool is not an executable file"},
        {"open", "true", "C:\\missing", SE_ERR_PNF, 3, "the directory C:\\missing does not exist"},
        {"open", "true", "E:\\", SE_ERR_PNF, 3,
         "the directory E:\\ is on a drive that is not mapped"},
        {"print", "true", "C:\\", SE_ERR_NOASSOC, 1155, "the verb \"print\" is not supported"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in " + c.directory);
        EXPECT_EQ(ShellExecute(nullptr, c.verb, c.file, "", c.directory, SW_HIDE), c.result);
        EXPECT_EQ(GetLastError(), c.lastError);
        // A failed launch is recorded too: the program stays as the caller wrote it, there is no
        // process, and the failure text says why.
        const std::optional<ShellLaunch> launch = LastShellLaunch();
        ASSERT_TRUE(launch);
        EXPECT_EQ(launch->program, c.file);
        EXPECT_EQ(launch->process, nullptr);
        EXPECT_EQ(launch->failure, c.failure);
    }
}

TEST_F(ShellExecuteTest, HiddenChildReadsNothingAndPrintsNothingOfOurs) {
    const std::filesystem::path captured = m_d.Path() / "captured.txt";
    {
        // The inner scope puts the real streams back before the file is read, so a failed
        // expectation is reported there and not in the capture.
        CCapturedOutput capture(captured);
        // `cat` would wait for our terminal if stdin were not /dev/null.
        ASSERT_TRUE(RunInC("sh", "-c \"cat; echo out; echo err >&2\""));
    }
    EXPECT_EQ(ReadFile(captured), "");
}

TEST_F(ShellExecuteTest, ShownChildPrintsOnOurStreams) {
    const std::filesystem::path captured = m_d.Path() / "captured.txt";
    {
        CCapturedOutput capture(captured);
        ASSERT_GT(ShellExecute(nullptr, "open", "sh", "-c \"echo out; echo err >&2\"", "C:\\",
                               SW_SHOWNORMAL),
                  32);
        // Without the wait the file could be read before the child has written both lines.
        ASSERT_TRUE(LastShellLaunch()->process->WaitFor(kPatience));
    }
    EXPECT_EQ(ReadFile(captured), "out\nerr\n");
}

// The shell holds the fatal signals off while it starts a program; the program must not
// inherit that, but the mask its caller had.
TEST_F(ShellExecuteTest, ChildStartsWithTheCallersSignalMask) {
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigset_t previous;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, &previous), 0);
    // With exec, grep takes over the shell's own process, so /proc/self describes the child that
    // was started and not one forked from it.
    const bool ran = RunInC("sh", "-c \"exec grep SigBlk /proc/self/status > mask.txt\"");
    // Restored before the assertion, which returns on failure and would leave SIGUSR1 blocked for
    // later tests.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ASSERT_TRUE(ran);
    // As /proc shows a mask: bit n - 1 for signal n, in hexadecimal.
    unsigned long long expected = 1ULL << (SIGUSR1 - 1);
    // Signals blocked before the test are inherited as well, so their bits are added. Where
    // SIGUSR1 is 10, its bit is 1 << 9, and with nothing else blocked the line ends in
    // 0000000000000200.
    for (int signal = 1; signal <= 64; ++signal) {
        if (sigismember(&previous, signal) == 1) {
            expected |= 1ULL << (signal - 1);
        }
    }
    char line[64];
    std::snprintf(line, sizeof line, "SigBlk:\t%016llx\n", expected);
    EXPECT_EQ(ReadFile(m_c.Path() / "mask.txt"), line);
}

// The call the analysis run makes, with the renderer where one is installed.
TEST_F(ShellExecuteTest, AnalysisRendererCallDrawsTheGraphInC) {
    std::ofstream(m_c.Path() / "output.dot") << "digraph G { a -> b; }\n";
    const HINSTANCE result = ShellExecute(nullptr, "open", "dot.exe",
                                          "-Tpng \\.\\output.dot -o graph.png", "C:\\", SW_HIDE);
    // Only a missing renderer skips the test; any other error code fails the assertion below.
    if (result == SE_ERR_FNF) {
        GTEST_SKIP() << LastShellLaunch()->failure;
    }
    ASSERT_GT(result, 32);
    const std::shared_ptr<CChildProcess> renderer = LastShellLaunch()->process;
    ASSERT_TRUE(renderer->WaitFor(kPatience));
    EXPECT_TRUE(renderer->Succeeded()) << renderer->DescribeEnd();
    // The output name is relative, so the image appears in the child's working directory, C:\.
    EXPECT_TRUE(std::filesystem::is_regular_file(m_c.Path() / "graph.png"));
}

}  // namespace
}  // namespace platform
