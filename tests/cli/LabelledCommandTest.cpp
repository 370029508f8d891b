// quillmoss --labelled end to end: flow.dot, and flow.svg (and flow.png) drawn by the
// real dot, next to the numbered files, which stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/CommandRun.h"
#include "tests/platform/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

using cli_test::CommandResult;
using platform_test::CTempDirectory;
using platform_test::ReadFile;

const fs::path kNested = fs::path(QUILLMOSS_EXAMPLES) / "nested.cpp";

class LabelledCommand : public ::testing::Test {
protected:
    const fs::path& Dir() const { return m_dir.Path(); }

    // Runs with `--out DIR` before the given arguments.
    CommandResult RunInto(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--out", Dir().string()});
        return cli_test::RunQuillmoss({.arguments = arguments}, m_io.Path());
    }

private:
    CTempDirectory m_dir;
    CTempDirectory m_io;
};

TEST_F(LabelledCommand, DrawsNestedWithTooltipsAndLinksInTheSvg) {
    const CommandResult plain = RunInto({kNested.string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string numbered = ReadFile(Dir() / "output.dot");

    const CommandResult result = RunInto({"--labelled", kNested.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(Dir() / "output.dot"), numbered);
    EXPECT_NE(ReadFile(Dir() / "flow.dot").find("digraph flow {"), std::string::npos);
    const std::string svg = ReadFile(Dir() / "flow.svg");
    ASSERT_EQ(svg.rfind("<?xml", 0), 0U) << svg.substr(0, 100);
    // The while header on line 5, the switch on line 17, the exit on line 29.
    for (const char* part :
         {"<g id=\"node0\" class=\"node\">", "xlink:href=\"#L5\" xlink:title=\"line 5\"",
          "xlink:href=\"#L17\" xlink:title=\"line 17\"",
          "xlink:href=\"#L19\" xlink:title=\"lines 19&#45;21\"", "<g id=\"node8\" class=\"node\">",
          "xlink:href=\"#L29\" xlink:title=\"line 29\"", ">cyclomatic complexity 8</text>",
          ">case &#45;1</text>"}) {
        EXPECT_NE(svg.find(part), std::string::npos) << part;
    }
    EXPECT_FALSE(fs::exists(Dir() / "flow.png"));
    EXPECT_TRUE(fs::is_regular_file(Dir() / "graph.png"));
}

// No picture in DIR shows another run's function: flow.* that a run does not ask for go.
TEST_F(LabelledCommand, ARunLeavesOnlyTheLabelledFilesItAskedFor) {
    struct Step {
        std::vector<std::string> options;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    const Step steps[] = {
        {{"--labelled=png"}, {"flow.dot", "flow.svg", "flow.png"}, {}},
        {{"--labelled"}, {"flow.dot", "flow.svg"}, {"flow.png"}},
        {{"--labelled=png", "--no-picture"}, {"flow.dot"}, {"flow.svg", "flow.png", "graph.png"}},
        {{}, {"graph.png"}, {"flow.dot", "flow.svg", "flow.png"}},
    };
    for (const Step& step : steps) {
        std::vector<std::string> arguments = step.options;
        arguments.push_back(kNested.string());
        const CommandResult result = RunInto(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        for (const char* file : step.present) {
            EXPECT_TRUE(fs::is_regular_file(Dir() / file)) << file << " after " << arguments[0];
        }
        for (const char* file : step.absent) {
            EXPECT_FALSE(fs::exists(Dir() / file)) << file << " after " << arguments[0];
        }
    }
    EXPECT_EQ(ReadFile(Dir() / "graph.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// A function picked out of a file is titled with its name and linked to the file's lines.
TEST_F(LabelledCommand, APickedFunctionNamesTheTitleAndTheLinesOfTheFile) {
    const CTempDirectory in;
    const fs::path file = in.Path() / "two.cpp";
    std::ofstream(file) << "int First()\n{\nreturn 1;\n}\n\nint CFoo::Second(int a)\n{\n"
                           "if (a)\n{\nreturn 2;\n}\nreturn 3;\n}\n";
    const CommandResult result =
        RunInto({"--labelled", "--no-picture", "--function", "Second", file.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string dot = ReadFile(Dir() / "flow.dot");
    for (const char* part : {"label=\"CFoo::Second\\ncyclomatic complexity 2\"",
                             "label=\"if (a)\\nline 8\\n\", tooltip=\"line 8\", URL=\"#L8\"",
                             "tooltip=\"lines 9-11\", URL=\"#L9\"", "tooltip=\"line 13\""}) {
        EXPECT_NE(dot.find(part), std::string::npos) << part << "\nin:\n" << dot;
    }
}

}  // namespace
