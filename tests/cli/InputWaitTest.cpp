// What the command says before it waits for its input: the built command with a
// terminal on standard input or standard error, and a FIFO to read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <string>
#include <thread>

#include "tests/cli/CommandRun.h"
#include "tests/platform/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

using cli_test::CStartedQuillmoss;
using cli_test::Stream;

// Starts the command with its input and error streams connected in different ways and checks
// whether it announces that it is waiting. Each row of the table picks the streams, the kind of
// input and the hint expected, if any. The test first waits for the hint, then supplies the text
// through the terminal or the FIFO, and last waits for the exit and checks the result. That order
// matters: a hint that came only after the input would never be seen by the first wait. kPatience
// bounds the waits for the hint and for the FIFO's reader.
constexpr std::chrono::seconds kPatience{30};
const std::string kIfText = "if (a)\n{\nx;\n}\n";
const std::string kTerminalHint =
    "quillmoss: reading the function's text from standard input; end it with Ctrl-D";
const std::string kFifoHint = "is a FIFO; waiting for a program to write to it";

// How the command line names the input: no argument, "-", a regular file, or a FIFO at the same
// path.
enum class Input { kNoFile, kDash, kFile, kFifo };

struct WaitCase {
    const char* name;
    Stream in;
    Stream err;
    Input input;
    // Points to one of the constants above, which live as long as the program.
    const std::string* hint;  // nothing: no word of waiting
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const WaitCase& test, std::ostream* stream) {
    *stream << test.name;
}

// Opens `fifo` for writing once the command has opened it for reading, and writes `text`.
bool WriteToFifo(const fs::path& fifo, const std::string& text) {
    // The steady clock keeps the limit right even if the system time is changed during the test.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int descriptor = -1;
    // Without a reader the open fails (ENXIO) rather than wait, so a command that never
    // opens the FIFO fails the test instead of hanging it.
    while ((descriptor = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Reached without a descriptor when the time ran out or when open failed for a reason other
    // than a missing reader.
    if (descriptor < 0) {
        return false;
    }
    // The 14 bytes are far below PIPE_BUF, so the pipe takes them in one piece or the write fails;
    // a partial write cannot happen.
    const bool written =
        write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Closing the writing end is what gives the command its end of file; without it the command
    // would go on reading.
    close(descriptor);
    return written;
}

// Input file, output directory and captured streams are kept apart, so none of them can disturb
// another.
class InputWait : public ::testing::TestWithParam<WaitCase> {
protected:
    platform_test::CTempDirectory m_in;
    platform_test::CTempDirectory m_dir;
    platform_test::CTempDirectory m_io;
};

TEST_P(InputWait, IsAnnouncedOnlyWhereAPersonWouldWonder) {
    const WaitCase& test = GetParam();
    const fs::path file = m_in.Path() / "f.c";
    std::vector<std::string> arguments{"--out", m_dir.Path().string()};
    switch (test.input) {
        case Input::kNoFile:
            break;
        case Input::kDash:
            arguments.emplace_back("-");
            break;
        case Input::kFile:
            // The temporary stream is closed at the end of this statement, so the text is on disk
            // before the command starts.
            std::ofstream(file) << kIfText;
            arguments.push_back(file.string());
            break;
        case Input::kFifo:
            // Has to exist before the command starts, or its argument would name nothing.
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            arguments.push_back(file.string());
            break;
    }
    // The text is also handed over as standard input, which is where the command gets it when that
    // stream is a file and no FILE is named.
    CStartedQuillmoss run({arguments, kIfText, {}, {}, false}, {test.in, Stream::kFile, test.err},
                          m_io.Path());

    // Said before the wait begins: nothing has been given yet.
    if (test.hint != nullptr) {
        // Stops the test here if the hint does not come, before any input is supplied.
        ASSERT_TRUE(run.WaitForError(*test.hint, kPatience)) << run.Err();
    }
    if (test.input == Input::kFifo) {
        // In the row without a hint nothing has been waited for yet; WriteToFifo itself waits
        // until the command opens the FIFO.
        ASSERT_TRUE(WriteToFifo(file, kIfText));
    } else if (test.in == Stream::kTerminal && test.input != Input::kFile) {
        // kIfText ends with a newline, so the Ctrl-D comes at the start of a line, where it ends
        // the input. Nothing is typed when a file is named.
        run.Type(kIfText + "\x04");
    }
    const int status = run.Wait();

    // WEXITSTATUS has a meaning only for a run that exited, not for one ended by a signal.
    ASSERT_TRUE(WIFEXITED(status)) << run.Err();
    EXPECT_EQ(WEXITSTATUS(status), 0) << run.Err();
    EXPECT_NE(run.Out().find("Cyclomatic Complexity Metric Value: 2"), std::string::npos)
        << run.Out();
    const std::string err = run.Err();
    if (test.hint != nullptr) {
        // The first and the last place found are the same, so there is one occurrence; that there
        // is at least one was shown by WaitForError.
        EXPECT_EQ(err.find(*test.hint), err.rfind(*test.hint)) << "said once: " << err;
    } else {
        // Neither hint may appear, whichever input the row uses.
        EXPECT_EQ(err.find(kTerminalHint), std::string::npos) << err;
        EXPECT_EQ(err.find(kFifoHint), std::string::npos) << err;
    }
}

// For the terminal the stream in question is standard input: its hint comes even with errors in a
// file. For the FIFO it is standard error: the same FIFO is announced on a terminal and passed
// over in silence with errors in a file.
INSTANTIATE_TEST_SUITE_P(
    Table, InputWait,
    ::testing::Values(WaitCase{"TerminalOnStandardInput", Stream::kTerminal, Stream::kFile,
                               Input::kNoFile, &kTerminalHint},
                      WaitCase{"TerminalOnStandardInputByDash", Stream::kTerminal, Stream::kFile,
                               Input::kDash, &kTerminalHint},
                      WaitCase{"TerminalOnStandardInputButAFileNamed", Stream::kTerminal,
                               Stream::kFile, Input::kFile, nullptr},
                      WaitCase{"StandardInputNotATerminal", Stream::kFile, Stream::kFile,
                               Input::kNoFile, nullptr},
                      WaitCase{"FifoWithErrorsOnATerminal", Stream::kFile, Stream::kTerminal,
                               Input::kFifo, &kFifoHint},
                      WaitCase{"FifoWithErrorsInAFile", Stream::kFile, Stream::kFile, Input::kFifo,
                               nullptr}),
    [](const ::testing::TestParamInfo<WaitCase>& param) { return std::string(param.param.name); });

}  // namespace
