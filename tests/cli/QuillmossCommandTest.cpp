// The quillmoss command end to end: the built program run in fresh directories.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/cli/CommandRun.h"
#include "tests/platform/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

using cli_test::CommandResult;
using cli_test::CommandSetup;
using platform_test::CTempDirectory;
using platform_test::ReadFile;

const std::string kIfText = "if (a)\n{\nx;\n}\n";
// Also four lines, but value 3: a while adds 2 to the base of 1, where an if adds 1.
const std::string kWhileText = "while (x > 0)\n{\nx--;\n}\n";
// What a run leaves in DIR when dot succeeds; the last one is dot's work, so tests in which dot
// fails list the first three themselves.
const char* const kWrittenFiles[] = {"nodes.txt", "tree.txt", "output.dot", "graph.png"};

void Write(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before a command is started to read it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Takes what follows the last blank once trailing blanks and line ends are dropped. For "Value:
// 13\n" the end is the 3 at index 8 and the blank is at 6, so two characters from index 7 are
// taken: "13".
std::string LastWord(const std::string& text) {
    // The carriage return is skipped as well, because a terminal usually turns "\n" into "\r\n".
    const std::size_t end = text.find_last_not_of(" \r\n");
    if (end == std::string::npos) {
        return "";
    }
    const std::size_t begin = text.find_last_of(" \n", end);
    // With a single word begin is npos, the largest value of its type, and end - begin wraps round
    // to end + 1, still the length of the word.
    return text.substr(begin == std::string::npos ? 0 : begin + 1, end - begin);
}

// Maps the name of each entry to its bytes. Two results compare equal only when names and bytes
// both agree, and the map's sorting makes the unspecified order of directory iteration irrelevant.
// It does not descend into subdirectories.
std::map<std::string, std::string> Contents(const fs::path& directory) {
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        contents[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return contents;
}

// Three fresh directories: the input files, DIR, and the captured streams.
class QuillmossCommand : public ::testing::Test {
protected:
    const fs::path& InDir() const { return m_in.Path(); }
    fs::path In(const std::string& name) const { return InDir() / name; }
    const fs::path& Dir() const { return m_dir.Path(); }

    CommandResult Run(const CommandSetup& setup) const {
        // The streams are captured outside DIR, so they never appear among the results that a test
        // looks for or compares there.
        return cli_test::RunQuillmoss(setup, m_io.Path());
    }

    // Runs with `--out DIR` after the given arguments.
    CommandResult RunInto(std::vector<std::string> arguments, std::string input = "") const {
        // The pair goes in front so that the caller's arguments keep their order and stay last.
        arguments.insert(arguments.begin(), {"--out", Dir().string()});
        return Run({.arguments = arguments, .input = std::move(input)});
    }

    // A directory holding only an executable `dot` with `body` as its shell script. On PATH
    // alone, as the real dot may be in any of the usual directories.
    fs::path FakeDot(const std::string& body) const {
        fs::path bin = In("bin");
        fs::create_directory(bin);
        Write(bin / "dot", "#!/bin/sh\n" + body + "\n");
        // Replaces the mode the file was created with; without the execute bit the script could
        // not be started as a program.
        fs::permissions(bin / "dot", fs::perms::owner_all);
        return bin;
    }

private:
    // GoogleTest builds a new fixture object for each test and each table row, so no run sees
    // files that another one left.
    CTempDirectory m_in;
    CTempDirectory m_dir;
    CTempDirectory m_io;
};

struct ValueCase {
    const char* name;
    std::vector<std::string> arguments;  // "{in}" stands for the input file
    std::string text;                    // in the input file and on standard input
    // Kept as text, since it is compared with a word of the output and not with a number.
    const char* value;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ValueCase& test, std::ostream* stream) {
    *stream << test.name;
}

class QuillmossValue : public QuillmossCommand, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(QuillmossValue, IsTheLastWordOfTheOutput) {
    const ValueCase& test = GetParam();
    // The text is written to the file and also fed to standard input below; whether a case names
    // "{in}" decides which of the two it exercises.
    Write(In("f.c"), test.text);
    std::vector<std::string> arguments = test.arguments;
    // Works on a copy, as the parameter is const. Only an argument that is exactly "{in}" is
    // replaced, not one that merely contains it.
    for (std::string& argument : arguments) {
        if (argument == "{in}") {
            argument = In("f.c").string();
        }
    }
    const CommandResult result = RunInto(arguments, test.text);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(LastWord(result.out), test.value) << result.out;
    EXPECT_NE(result.out.find("Cyclomatic Complexity Metric Value: "), std::string::npos);
}

// Covers the sources of the text (file, standard input by default, "-") and both spellings of
// --lines. On the joined eight-line text, 1-4 must give the 2 of the if alone and 5-8 the 3 of the
// while alone. Blank text has the value 1, whereas a file of no bytes is refused in the bad input
// table. The last argument turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, QuillmossValue,
    ::testing::Values(
        ValueCase{"BlanksOnly", {"{in}"}, "   \n  \n", "1"},
        ValueCase{"If", {"{in}"}, kIfText, "2"}, ValueCase{"While", {"{in}"}, kWhileText, "3"},
        ValueCase{"StandardInputByDefault", {}, kWhileText, "3"},
        ValueCase{"StandardInputByDash", {"-"}, kIfText, "2"},
        ValueCase{"LinesOfTheIf", {"--lines", "1-4", "{in}"}, kIfText + kWhileText, "2"},
        ValueCase{"LinesOfTheWhile", {"--lines=5-8", "{in}"}, kIfText + kWhileText, "3"},
        ValueCase{"LinesOfStandardInput", {"--lines", "5-8"}, kIfText + kWhileText, "3"}),
    [](const ::testing::TestParamInfo<ValueCase>& param) { return std::string(param.param.name); });

TEST_F(QuillmossCommand, LeavesTheFourFilesInDirWithACompletePicture) {
    Write(In("f.c"), kWhileText);
    const CommandResult result = RunInto({In("f.c").string()});
    // Stops the test here on failure, as the checks of the files would only repeat the same
    // trouble.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (const char* file : kWrittenFiles) {
        EXPECT_TRUE(fs::is_regular_file(Dir() / file)) << file;
    }
    // The eight bytes that open every PNG file. On a shorter file substr returns what there is, so
    // the comparison fails instead of throwing.
    EXPECT_EQ(ReadFile(Dir() / "graph.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(ReadFile(Dir() / "output.dot").find("digraph"), std::string::npos);
}

TEST_F(QuillmossCommand, WritesIntoTheWorkingDirectoryWithoutOut) {
    // Without arguments the text comes from standard input, and DIR is only the working directory,
    // so the files can land there only by default.
    const CommandResult result = Run({.input = kIfText, .workingDirectory = Dir()});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* file : kWrittenFiles) {
        EXPECT_TRUE(fs::is_regular_file(Dir() / file)) << file;
    }
}

TEST_F(QuillmossCommand, HelpPrintsTheManualOnStandardOutput) {
    const CommandResult result = Run({.arguments = {"--help"}});
    EXPECT_EQ(result.status, 0);
    // Searching backwards from position 0 can match only at the very start, so 0 means that the
    // output begins with the NAME heading.
    EXPECT_EQ(result.out.rfind("NAME\n", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
}

struct BadInputCase {
    const char* name;
    std::vector<std::string> arguments;  // "{in}" the input directory, "{dir}" DIR
    std::string input;                   // on standard input
    // In the table 1 goes with input, ranges or directories that cannot be used, and 2 with a
    // command line that cannot be understood.
    int status;
    // An exact count: one line for status 1, two for status 2.
    std::size_t errorLines;
    const char* errorPart;
};

void PrintTo(const BadInputCase& test, std::ostream* stream) {
    *stream << test.name;
}

// DIR holds earlier results; a refused run must leave them byte for byte.
class QuillmossBadInput : public QuillmossCommand,
                          public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(QuillmossBadInput, IsRefusedAndTouchesNothing) {
    const BadInputCase& test = GetParam();
    Write(In("f.c"), kIfText);  // 4 lines
    Write(In("empty.c"), "");
    fs::create_directory(In("folder.c"));
    // Besides being an earlier result, this is the plain file that the DirIsAFile case passes as
    // its output directory.
    Write(Dir() / "nodes.txt", "earlier nodes");
    Write(Dir() / "graph.png", "earlier picture");
    // Has to be taken after the earlier results are written and before the run.
    const std::map<std::string, std::string> before = Contents(Dir());

    // MissingDir and DirIsAFile add a second --out of their own; the messages they expect name
    // that second path, so the later option must win.
    std::vector<std::string> arguments{"--out", Dir().string()};
    for (std::string argument : test.arguments) {
        // The first pair fixes the element type, which lets the second be written in bare braces.
        for (const auto& [mark, path] : {std::pair{"{in}", InDir()}, {"{dir}", Dir()}}) {
            // Unlike in the value table, a mark may be part of a longer argument: "{dir}/none"
            // becomes the path of DIR followed by "/none". An argument without marks passes
            // through unchanged.
            if (const std::size_t at = argument.find(mark); at != std::string::npos) {
                argument.replace(at, std::string(mark).size(), path.string());
            }
        }
        arguments.push_back(argument);
    }
    const CommandResult result = Run({.arguments = arguments, .input = test.input});

    EXPECT_EQ(result.status, test.status);
    EXPECT_EQ(cli_test::LineCount(result.err), test.errorLines) << result.err;
    EXPECT_NE(result.err.find(test.errorPart), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    // Fails on a file added, removed or changed, so a refusal that comes after the first write is
    // caught too.
    EXPECT_EQ(Contents(Dir()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuillmossBadInput,
    ::testing::Values(
        BadInputCase{"MissingFile", {"{in}/none.c"}, "", 1, 1, "cannot read '"},
        BadInputCase{"FileIsADirectory", {"{in}/folder.c"}, "", 1, 1, "Is a directory"},
        BadInputCase{"MissingDir",
                     {"--out", "{dir}/none", "{in}/f.c"},
                     "",
                     1,
                     1,
                     "/none': No such file or directory"},
        BadInputCase{"DirIsAFile",
                     {"--out", "{dir}/nodes.txt", "{in}/f.c"},
                     "",
                     1,
                     1,
                     "nodes.txt': not a directory"},
        BadInputCase{"LinesFromZero",
                     {"--lines", "0-2", "{in}/f.c"},
                     "",
                     1,
                     1,
                     "--lines 0-2: lines are numbered from 1"},
        BadInputCase{"LinesReversed",
                     {"--lines", "3-2", "{in}/f.c"},
                     "",
                     1,
                     1,
                     "--lines 3-2: the range ends before it starts"},
        BadInputCase{
            "LinesPastTheFile", {"--lines", "3-20", "{in}/f.c"}, "", 1, 1, "f.c' has 4 lines"},
        BadInputCase{"LinesPastStandardInput",
                     {"--lines", "5-5"},
                     kIfText,
                     1,
                     1,
                     "--lines 5-5: standard input has 4 lines"},
        BadInputCase{"EmptyFile", {"{in}/empty.c"}, "", 1, 1, "Select a function"},
        BadInputCase{"EmptyStandardInput", {}, "", 1, 1, "Select a function"},
        BadInputCase{"UnknownOption", {"--fast", "{in}/f.c"}, "", 2, 2, "unknown option"},
        BadInputCase{"TwoFiles", {"{in}/f.c", "{in}/f.c"}, "", 2, 2, "only one FILE"},
        BadInputCase{"MalformedLines", {"--lines", "2", "{in}/f.c"}, "", 2, 2, "--help"},
        BadInputCase{"MalformedWait", {"--wait", "soon", "{in}/f.c"}, "", 2, 2, "--help"},
        BadInputCase{"MissingValue", {"{in}/f.c", "--wait"}, "", 2, 2, "needs a value"}),
    [](const ::testing::TestParamInfo<BadInputCase>& param) {
        return std::string(param.param.name);
    });

struct RendererCase {
    const char* name;
    // A null pointer and a script differ in kind: with null the directory on PATH exists but is
    // empty.
    const char* dotScript;  // nothing: no dot on PATH at all
    std::vector<std::string> arguments;
    const char* errorPart;
};

void PrintTo(const RendererCase& test, std::ostream* stream) {
    *stream << test.name;
}

// However dot fares, the value and the three other files are there and the status is 0;
// graph.png is absent, and one line says why.
class QuillmossRenderer : public QuillmossCommand,
                          public ::testing::WithParamInterface<RendererCase> {};

TEST_P(QuillmossRenderer, TroubleLeavesNoPictureButTheRest) {
    const RendererCase& test = GetParam();
    const fs::path bin = test.dotScript != nullptr ? FakeDot(test.dotScript) : In("empty-bin");
    // Creates the empty directory of the null case; for a fake dot the directory is already there
    // and the call does nothing.
    fs::create_directories(bin);
    Write(In("f.c"), kWhileText);
    std::vector<std::string> arguments{"--out", Dir().string()};
    // The options go before the input file, which is added last.
    arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
    arguments.push_back(In("f.c").string());

    const CommandResult result =
        Run({.arguments = arguments, .environment = {"PATH=" + bin.string()}});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(LastWord(result.out), "3");
    EXPECT_NE(result.err.find(test.errorPart), std::string::npos) << result.err;
    // A carriage return would betray a progress line that rewrites itself, which has no place in a
    // captured stream.
    EXPECT_EQ(result.err.find('\r'), std::string::npos) << "no progress line off a terminal";
    for (const char* file : {"nodes.txt", "tree.txt", "output.dot"}) {
        EXPECT_TRUE(fs::is_regular_file(Dir() / file)) << file;
    }
    // The Fails script writes a partial graph.png before it exits with 1, so there the picture has
    // to be removed, not merely left undrawn.
    EXPECT_FALSE(fs::exists(Dir() / "graph.png"));
}

// PATH holds nothing but the fake dot, so the scripts keep to shell builtins and call sleep by its
// full path. TooSlow sleeps for 30 seconds against a bound of 1, far enough apart that a slow
// machine does not blur the result.
INSTANTIATE_TEST_SUITE_P(
    Table, QuillmossRenderer,
    ::testing::Values(RendererCase{"NotOnPath", nullptr, {}, "graph.png was not drawn: dot"},
                      RendererCase{"Fails",
                                   "echo partial > graph.png; exit 1",
                                   {},
                                   "graph.png was not drawn: dot exited with status 1"},
                      RendererCase{"TooSlow",
                                   "exec /bin/sleep 30",
                                   {"--wait", "1"},
                                   "gave up waiting for dot after 1 s"}),
    [](const ::testing::TestParamInfo<RendererCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(QuillmossCommand, NoDotIsLeftRunningAfterGivingUp) {
    const fs::path pidFile = In("dot.pid");
    // The shell writes its own process id, then exec turns that same process into sleep. Without
    // exec the sleep would be a child with another id, and the check below would miss it.
    const fs::path bin = FakeDot("echo $$ > '" + pidFile.string() + "'\nexec /bin/sleep 30");
    Write(In("f.c"), kIfText);
    const CommandResult result =
        Run({.arguments = {"--out", Dir().string(), "--wait", "1", In("f.c").string()},
             .environment = {"PATH=" + bin.string()}});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("--wait SECONDS"), std::string::npos) << result.err;
    const pid_t dot = static_cast<pid_t>(std::stol(ReadFile(pidFile)));
    // Signal 0 is not delivered; it only asks whether the process exists. A zombie still counts as
    // existing, so dot must have been reaped as well as ended.
    EXPECT_EQ(kill(dot, 0), -1);
    // Tells a process that is gone from one that may not be signalled, which would give EPERM. The
    // value is that of the kill just above, so no other call belongs in between.
    EXPECT_EQ(errno, ESRCH);
}

// Many ifs in a row: a value above 10, which a terminal shows in red.
std::string HighComplexityText() {
    std::string text;
    // Each if adds 1 to the base of 1, so twelve give 13.
    for (int count = 0; count < 12; ++count) {
        text += kIfText;
    }
    return text;
}

struct ColourCase {
    const char* name;
    bool terminal;
    // Three states matter: null for unset, "" for set but empty, and "1" for set.
    const char* noColour;  // the NO_COLOR setting; nothing: unset
    bool red;
};

void PrintTo(const ColourCase& test, std::ostream* stream) {
    *stream << test.name;
}

class QuillmossColour : public QuillmossCommand,
                        public ::testing::WithParamInterface<ColourCase> {};

TEST_P(QuillmossColour, IsRedOnlyOnATerminalThatAllowsIt) {
    const ColourCase& test = GetParam();
    // The bare name without "=" asks for the variable to be unset, so a NO_COLOR in the tester's
    // own environment cannot change the outcome.
    const std::string noColour =
        test.noColour != nullptr ? "NO_COLOR=" + std::string(test.noColour) : "NO_COLOR";
    const CommandResult result = Run({.arguments = {"--out", Dir().string()},
                                      .input = HighComplexityText(),
                                      .environment = {noColour},
                                      .outputToTerminal = test.terminal});
    ASSERT_EQ(result.status, 0) << result.err;
    // Searched for anywhere, not with LastWord, because on a terminal the last word carries the
    // colour codes around the number.
    EXPECT_NE(result.out.find("13"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("\033[31m13\033[0m") != std::string::npos, test.red) << result.out;
    // Where red is not expected, no other escape sequence may appear either.
    if (!test.red) {
        EXPECT_EQ(result.out.find('\033'), std::string::npos) << result.out;
    }
}

// An empty NO_COLOR must act as if it were unset and still give red; only the non-empty value
// turns colour off on a terminal.
INSTANTIATE_TEST_SUITE_P(Table, QuillmossColour,
                         ::testing::Values(ColourCase{"Terminal", true, nullptr, true},
                                           ColourCase{"TerminalEmptyNoColor", true, "", true},
                                           ColourCase{"TerminalNoColor", true, "1", false},
                                           ColourCase{"NotATerminal", false, nullptr, false}),
                         [](const ::testing::TestParamInfo<ColourCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(QuillmossCommand, ValueOfTenStaysPlainOnATerminal) {
    std::string text = "while (x)\n{\nx--;\n}\n";  // 3, then seven ifs
    // 3 for the while and 1 for each of the seven ifs make 10, the highest value that is still
    // shown plain.
    for (int count = 0; count < 7; ++count) {
        text += kIfText;
    }
    const CommandResult result = Run({.arguments = {"--out", Dir().string()},
                                      .input = text,
                                      .environment = {"NO_COLOR"},
                                      .outputToTerminal = true});
    ASSERT_EQ(result.status, 0) << result.err;
    // Colour codes would be part of the last word, so equality with the bare "10" also shows that
    // none were written.
    EXPECT_EQ(LastWord(result.out), "10") << result.out;
}

// The values the README shows for the bundled examples.
struct ExampleCase {
    const char* file;
    const char* value;
};

void PrintTo(const ExampleCase& test, std::ostream* stream) {
    *stream << test.file;
}

class QuillmossExample : public QuillmossCommand,
                         public ::testing::WithParamInterface<ExampleCase> {};

TEST_P(QuillmossExample, HasTheValueTheReadmeShows) {
    const CommandResult result = RunInto({std::string(QUILLMOSS_EXAMPLES) + "/" + GetParam().file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(LastWord(result.out), GetParam().value) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Table, QuillmossExample,
                         ::testing::Values(ExampleCase{"if.c", "2"}, ExampleCase{"if-else.c", "2"},
                                           ExampleCase{"else-if.c", "3"},
                                           ExampleCase{"while.c", "3"},
                                           ExampleCase{"do-while.c", "2"},
                                           ExampleCase{"switch.cpp", "4"},
                                           ExampleCase{"nested.cpp", "8"}),
                         [](const ::testing::TestParamInfo<ExampleCase>& param) {
                             std::string name = param.param.file;
                             // GoogleTest allows no dots or dashes in test names. Dropping them
                             // keeps these names distinct, as in "ifelsec" for if-else.c and
                             // "elseifc" for else-if.c; a new example must not collapse into an
                             // existing name.
                             std::erase_if(name, [](char c) { return c == '.' || c == '-'; });
                             return name;
                         });

}  // namespace

namespace {

TEST_F(QuillmossCommand, NoPictureStartsNothingAndLeavesTheOtherFiles) {
    const fs::path marker = In("dot-ran");
    const fs::path bin = FakeDot("touch '" + marker.string() + "'");
    Write(In("f.c"), kWhileText);
    const CommandResult result =
        Run({.arguments = {"--out", Dir().string(), "--no-picture", In("f.c").string()},
             .environment = {"PATH=" + bin.string()}});
    ASSERT_EQ(result.status, 0) << result.err;
    // A picture left out on request is no trouble, so unlike a failing dot it gets no line on
    // standard error.
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(Dir() / "graph.png"));
    // These three do not depend on dot, so --no-picture must still leave them.
    for (const char* file : {"nodes.txt", "tree.txt", "output.dot"}) {
        EXPECT_TRUE(fs::is_regular_file(Dir() / file)) << file;
    }
}

}  // namespace
