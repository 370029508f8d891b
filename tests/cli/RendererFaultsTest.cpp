// How the command fares when dot misbehaves or the command itself is stopped: fake dots
// on PATH, the built command, and a look at every process afterwards.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/CommandRun.h"
#include "tests/platform/ChildTest.h"
#include "tests/platform/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

using cli_test::CommandResult;
using cli_test::CStartedQuillmoss;
using cli_test::Stream;
using platform_test::AwaitPid;
using platform_test::CTempDirectory;
using platform_test::GroupIsGone;
using platform_test::ReadFile;

using platform_test::kPatience;
const std::string kIfText = "if (a)\n{\nx;\n}\n";

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void WriteScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    Write(path, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
}

// The processes still running with `entry` in their environment; zombies have none left.
std::vector<pid_t> RunningWith(const std::string& entry) {
    std::vector<pid_t> running;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc")) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string environment = '\0' + ReadFile(process.path() / "environ");
        if (environment.find('\0' + entry + '\0') != std::string::npos) {
            running.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return running;
}

// The real dot, for the fakes that pass its picture on changed; nothing when absent.
std::optional<fs::path> RealDot() {
    const char* path = std::getenv("PATH");
    std::string_view entries = path != nullptr ? path : "/usr/bin:/bin";
    while (!entries.empty()) {
        const std::size_t colon = entries.find(':');
        const fs::path candidate = fs::path(entries.substr(0, colon)) / "dot";
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        entries.remove_prefix(colon == std::string_view::npos ? entries.size() : colon + 1);
    }
    return std::nullopt;
}

// Fresh directories for the input and the fake dot, DIR, and the captured streams. Every
// run is marked in its environment, so that whatever it started can be found afterwards.
class RendererFaults : public ::testing::Test {
protected:
    fs::path In(const std::string& name) const { return m_in.Path() / name; }
    const fs::path& Dir() const { return m_dir.Path(); }
    std::string Mark() const { return "QUILLMOSS_TEST_RUN=" + Dir().string(); }

    // A `dot` with `body` as its script, alone on the command's PATH; the script has the
    // usual tools on its own.
    void FakeDot(const std::string& body) const {
        WriteScript(In("bin/dot"), "PATH=/usr/bin:/bin\n" + body);
    }

    cli_test::CommandSetup CommandFor(std::vector<std::string> options) const {
        Write(In("f.c"), kIfText);
        options.insert(options.begin(), {"--out", Dir().string()});
        options.push_back(In("f.c").string());
        return {options, "", {"PATH=" + In("bin").string(), Mark()}, {}, false};
    }

    CommandResult Run(std::vector<std::string> options) const {
        return cli_test::RunQuillmoss(CommandFor(std::move(options)), m_io.Path());
    }

    CTempDirectory m_in;
    CTempDirectory m_dir;
    CTempDirectory m_io;
};

struct GroupCase {
    const char* name;
    const char* dotEnd;  // what the fake dot does once its helper runs
    std::vector<std::string> options;
    const char* errorPart;
};

void PrintTo(const GroupCase& test, std::ostream* stream) {
    *stream << test.name;
}

class RendererGroup : public RendererFaults, public ::testing::WithParamInterface<GroupCase> {};

// dot leaves a helper in its group that draws graph.png once told to; it is told after the
// command has ended, which must have taken the helper with it.
TEST_P(RendererGroup, NothingOfItOutlivesTheCommand) {
    const GroupCase& test = GetParam();
    FakeDot("echo $$ > '" + In("dot.pid").string() + "'\n(while [ ! -e '" + In("go").string() +
            "' ]; do sleep 0.05; done; echo late > graph.png) &\n" + test.dotEnd);
    const CommandResult result = Run(test.options);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(test.errorPart), std::string::npos) << result.err;

    const pid_t group = AwaitPid(In("dot.pid"));
    ASSERT_GT(group, 0);
    EXPECT_TRUE(GroupIsGone(group));
    EXPECT_EQ(RunningWith(Mark()), std::vector<pid_t>{});
    std::ofstream(In("go")).close();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(Dir() / "graph.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RendererGroup,
    ::testing::Values(GroupCase{"DotWaitsPastTheBound",
                                "wait",
                                {"--wait", "1"},
                                "gave up waiting for dot after 1 s"},
                      GroupCase{"DotExitsLeavingItsHelper",
                                "exit 0",
                                {},
                                "dot exited with status 0 but wrote no graph.png"}),
    [](const ::testing::TestParamInfo<GroupCase>& param) { return std::string(param.param.name); });

struct SignalCase {
    const char* name;
    int signal;
    bool sent;   // by the test, once dot runs; else the command brings it on itself
    Stream out;  // where the value goes
};

void PrintTo(const SignalCase& test, std::ostream* stream) {
    *stream << test.name;
}

class RendererSignal : public RendererFaults, public ::testing::WithParamInterface<SignalCase> {};

// dot has begun graph.png and draws for half a minute when the command is stopped.
TEST_P(RendererSignal, StopsDotRemovesThePictureAndDiesOfTheSignal) {
    const SignalCase& test = GetParam();
    FakeDot("printf partial > graph.png\necho $$ > '" + In("dot.pid").string() +
            "'\nsleep 30\necho late > graph.png");
    CStartedQuillmoss run(CommandFor({}), {Stream::kFile, test.out, Stream::kFile}, m_io.Path());
    const std::string value = "Cyclomatic Complexity Metric Value: 2";
    if (test.sent) {
        ASSERT_GT(AwaitPid(In("dot.pid")), 0);
        ASSERT_TRUE(run.WaitForOutput(value, kPatience));
        ASSERT_EQ(kill(run.Pid(), test.signal), 0);
    }
    const int status = run.Wait();

    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status) << ": " << run.Err();
    EXPECT_EQ(WTERMSIG(status), test.signal);
    EXPECT_EQ(RunningWith(Mark()), std::vector<pid_t>{});
    EXPECT_FALSE(fs::exists(Dir() / "graph.png"));
    EXPECT_TRUE(fs::is_regular_file(Dir() / "output.dot"));
    if (test.sent) {
        EXPECT_TRUE(GroupIsGone(AwaitPid(In("dot.pid"))));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RendererSignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM, true, Stream::kFile},
                                           SignalCase{"Interrupt", SIGINT, true, Stream::kFile},
                                           SignalCase{"HangUp", SIGHUP, true, Stream::kFile},
                                           SignalCase{"OutputPipeClosed", SIGPIPE, false,
                                                      Stream::kClosedPipe}),
                         [](const ::testing::TestParamInfo<SignalCase>& param) {
                             return std::string(param.param.name);
                         });

struct PictureCase {
    const char* name;
    const char* dotScript;  // {dot} stands for the real dot
    const char* errorPart;  // nothing: the picture is kept and nothing is said
};

void PrintTo(const PictureCase& test, std::ostream* stream) {
    *stream << test.name;
}

class RendererPicture : public RendererFaults, public ::testing::WithParamInterface<PictureCase> {};

// dot exits with status 0 whatever it drew: graph.png stays only when it is a whole PNG.
TEST_P(RendererPicture, IsKeptOnlyWhenItIsAWholePng) {
    const PictureCase& test = GetParam();
    std::string script = test.dotScript;
    if (const std::size_t at = script.find("{dot}"); at != std::string::npos) {
        const std::optional<fs::path> dot = RealDot();
        if (!dot) {
            GTEST_SKIP() << "Graphviz dot is not installed";
        }
        script.replace(at, 5, dot->string());
    }
    FakeDot(script);
    const CommandResult result = Run({});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Cyclomatic Complexity Metric Value: 2"), std::string::npos);
    if (test.errorPart == nullptr) {
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(fs::is_regular_file(Dir() / "graph.png"));
    } else {
        EXPECT_NE(
            result.err.find("quillmoss: graph.png was not drawn: " + std::string(test.errorPart)),
            std::string::npos)
            << result.err;
        EXPECT_EQ(cli_test::LineCount(result.err), 1u) << result.err;
        EXPECT_FALSE(fs::exists(Dir() / "graph.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RendererPicture,
    ::testing::Values(
        PictureCase{"RealDot", "exec '{dot}' \"$@\"", nullptr},
        PictureCase{
            "HeadAndTailOfAPng",
            R"(printf '\211PNG\r\n\032\n' > graph.png; printf '\0\0\0\0IEND\256B`\202' >> graph.png)",
            nullptr},
        PictureCase{"Garbage", "echo 'not a picture' > graph.png",
                    "dot wrote something that is not a PNG picture"},
        PictureCase{"TruncatedPng",
                    "'{dot}' \"$@\" && head -c 100 graph.png > cut.png && mv cut.png graph.png",
                    "dot wrote a PNG picture that is cut short"},
        PictureCase{"PngWithBytesAfterItsEnd", "'{dot}' \"$@\" && printf x >> graph.png",
                    "dot wrote a PNG picture that is cut short"},
        PictureCase{"Empty", ": > graph.png", "dot exited with status 0 but left graph.png empty"},
        PictureCase{"Nothing", "exit 0", "dot exited with status 0 but wrote no graph.png"}),
    [](const ::testing::TestParamInfo<PictureCase>& param) {
        return std::string(param.param.name);
    });

struct LayoutCase {
    const char* name;
    int depth;   // of braced ifs nested in each other
    int inARow;  // braced ifs after them
    std::vector<std::string> options;
    bool warned;
    const char* argumentsStart;  // what dot is given first
};

void PrintTo(const LayoutCase& test, std::ostream* stream) {
    *stream << test.name;
}

class RendererLayout : public RendererFaults, public ::testing::WithParamInterface<LayoutCase> {};

// A graph nested deep enough for minutes of dot is told before dot starts; the quicker
// placement, when asked for, goes to dot before its own parameters.
TEST_P(RendererLayout, WarnsOfMinutesOrAsksDotForTheQuickerPlacement) {
    const LayoutCase& test = GetParam();
    FakeDot("echo \"$@\" > '" + In("arguments").string() + "'");
    const cli_test::CommandSetup setup = CommandFor(test.options);
    std::string text;
    for (int level = 0; level < test.depth; ++level) {
        text += "if (a)\n{\n";
    }
    text += "x;\n";
    for (int level = 0; level < test.depth; ++level) {
        text += "}\n";
    }
    for (int next = 0; next < test.inARow; ++next) {
        text += "if (b)\n{\ny;\n}\n";
    }
    Write(In("f.c"), text);
    const CommandResult result = cli_test::RunQuillmoss(setup, m_io.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string warning = "quillmoss: the graph has " +
                                std::to_string(test.depth + 2 + 2 * test.inARow) +
                                " nodes nested " + std::to_string(test.depth) +
                                " levels deep: dot may take minutes to draw it;";
    EXPECT_EQ(result.err.find(warning) != std::string::npos, test.warned) << result.err;
    EXPECT_EQ(ReadFile(In("arguments")).rfind(test.argumentsStart, 0), 0U)
        << ReadFile(In("arguments"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RendererLayout,
    ::testing::Values(
        LayoutCase{"ShallowAndSmallEnough", 99, 3949, {}, false, "-Tpng /"},
        LayoutCase{"DeepEnoughForMinutes", 100, 0, {}, true, "-Tpng /"},
        LayoutCase{
            "QuickerPlacementAskedFor", 100, 0, {"--fast-layout"}, false, "-Tpng -Gnslimit=10 /"},
        LayoutCase{"BigEnoughForMinutes", 1, 3999, {}, true, "-Tpng /"},
        LayoutCase{"BigEvenWithTheQuickerPlacement",
                   1,
                   3999,
                   {"--fast-layout"},
                   true,
                   "-Tpng -Gnslimit=10 /"}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) {
        return std::string(param.param.name);
    });

// The first directory on PATH that holds either name wins, dot.exe or dot.
TEST_F(RendererFaults, StartsTheDotOfTheFirstDirectoryOnPath) {
    WriteScript(In("first/dot"), "echo first > '" + In("ran").string() + "'");
    WriteScript(In("second/dot.exe"), "echo second > '" + In("ran").string() + "'");
    cli_test::CommandSetup setup = CommandFor({});
    setup.environment.front() = "PATH=" + In("first").string() + ":" + In("second").string();
    const CommandResult result = cli_test::RunQuillmoss(setup, m_io.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(In("ran")), "first\n");
}

// What a failing dot leaves is removed, and when that cannot be done the user hears of it.
TEST_F(RendererFaults, SaysWhenWhatDotLeftCannotBeRemoved) {
    FakeDot("mkdir -p graph.png/inside\nexit 1");
    const CommandResult result = Run({});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(
        result.err.find("quillmoss: " + (Dir() / "graph.png").string() + " could not be removed: "),
        std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("quillmoss: graph.png was not drawn: dot exited with status 1"),
              std::string::npos)
        << result.err;
}

}  // namespace

struct LabelledPictureCase {
    const char* name;
    const char* flowScript;  // what dot does for flow.dot; {dot} stands for the real dot
    std::vector<std::string> options;
    std::vector<std::string> errors;  // one line each; none: the pictures are kept
};

void PrintTo(const LabelledPictureCase& test, std::ostream* stream) {
    *stream << test.name;
}

class RendererLabelledPicture : public RendererFaults,
                                public ::testing::WithParamInterface<LabelledPictureCase> {};

// The labelled pictures are checked as graph.png is, each by its own kind, and each one
// not drawn is told in a line of its own; graph.png is drawn by the real dot meanwhile.
TEST_P(RendererLabelledPicture, IsKeptOnlyWhenWhole) {
    const LabelledPictureCase& test = GetParam();
    const std::optional<fs::path> dot = RealDot();
    if (!dot) {
        GTEST_SKIP() << "Graphviz dot is not installed";
    }
    std::string flow = test.flowScript;
    if (const std::size_t at = flow.find("{dot}"); at != std::string::npos) {
        flow.replace(at, 5, dot->string());
    }
    FakeDot("case \"$*\" in *flow.dot*) " + flow + " ;; *) exec '" + dot->string() +
            "' \"$@\" ;; esac");
    const CommandResult result = Run(test.options);

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::is_regular_file(Dir() / "graph.png"));
    EXPECT_TRUE(fs::is_regular_file(Dir() / "flow.dot"));
    EXPECT_EQ(cli_test::LineCount(result.err), test.errors.size()) << result.err;
    for (const std::string& error : test.errors) {
        EXPECT_NE(result.err.find("quillmoss: " + error), std::string::npos) << result.err;
    }
    if (test.errors.empty()) {
        EXPECT_TRUE(fs::is_regular_file(Dir() / "flow.svg"));
        EXPECT_TRUE(fs::is_regular_file(Dir() / "flow.png"));
    } else {
        EXPECT_FALSE(fs::exists(Dir() / "flow.svg"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RendererLabelledPicture,
    ::testing::Values(
        LabelledPictureCase{"RealDot", "exec '{dot}' \"$@\"", {"--labelled=png"}, {}},
        LabelledPictureCase{"Garbage",
                            "echo 'not a picture' > flow.svg",
                            {"--labelled"},
                            {"flow.svg was not drawn: dot wrote something that is not an SVG"}},
        LabelledPictureCase{"TruncatedSvg",
                            "'{dot}' \"$@\" && head -c 300 flow.svg > cut && mv cut flow.svg",
                            {"--labelled"},
                            {"flow.svg was not drawn: dot wrote an SVG picture that is cut short"}},
        LabelledPictureCase{"Empty",
                            ": > flow.svg",
                            {"--labelled"},
                            {"flow.svg was not drawn: dot exited with status 0 but left flow.svg"}},
        LabelledPictureCase{"DotFails",
                            "exit 1",
                            {"--labelled=png"},
                            {"flow.svg was not drawn: dot exited with status 1",
                             "flow.png was not drawn: dot exited with status 1"}},
        LabelledPictureCase{"DotPastTheBound",
                            "sleep 30",
                            {"--labelled", "--wait", "1"},
                            {"flow.svg was not drawn: gave up waiting for dot after 1 s"}}),
    [](const ::testing::TestParamInfo<LabelledPictureCase>& param) {
        return std::string(param.param.name);
    });

// A labelled picture that dot has begun when the command is stopped goes with it.
TEST_F(RendererFaults, ASignalRemovesTheLabelledPictureBeingDrawn) {
    FakeDot("case \"$*\" in *flow.dot*) printf partial > flow.svg; echo $$ > '" +
            In("dot.pid").string() + "'; sleep 30 ;; esac");
    CStartedQuillmoss run(CommandFor({"--labelled"}), {}, m_io.Path());
    ASSERT_GT(AwaitPid(In("dot.pid")), 0);
    ASSERT_TRUE(run.WaitForOutput("Cyclomatic Complexity Metric Value: 2", kPatience));
    ASSERT_EQ(kill(run.Pid(), SIGTERM), 0);
    const int status = run.Wait();

    ASSERT_TRUE(WIFSIGNALED(status)) << run.Err();
    EXPECT_FALSE(fs::exists(Dir() / "flow.svg"));
    EXPECT_TRUE(fs::is_regular_file(Dir() / "flow.dot"));
    EXPECT_EQ(RunningWith(Mark()), std::vector<pid_t>{});
}
