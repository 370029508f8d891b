// Text no user meant as a function still gets a result: never a crash, a hang or a
// sanitizer report, and the graph it leaves is well formed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "host/Commands.h"
#include "platform/Drives.h"
#include "platform/Shell.h"
#include "tests/platform/TempDirectory.h"
#include "tests/support/AnalysisFixtures.h"
#include "tests/support/GraphInvariants.h"

namespace fs = std::filesystem;

namespace {

std::string Nested(const std::string& open, const std::string& inner, const std::string& close,
                   int depth) {
    return fixtures::Repeat(open, depth) + inner + fixtures::Repeat(close, depth);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The renderer is not started: only the value and the files of the run are under test.
class RunAnalysisRobustnessTest : public ::testing::TestWithParam<fixtures::OddText> {
protected:
    void SetUp() override {
        m_drive = fs::temp_directory_path() /
                  ("quillmoss-odd-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::create_directories(m_drive);
        platform::MapDrive('C', m_drive);
        platform::AllowShellExecute(false);
    }
    void TearDown() override {
        platform::AllowShellExecute(true);
        platform::ResetDrives();
        fs::remove_all(m_drive);
    }
    fs::path m_drive;
};

// The DOT file is the graph as the run left it.
TEST_P(RunAnalysisRobustnessTest, GivesItsValueAndAWellFormedGraph) {
    const std::string& text = GetParam().text;
    std::vector<std::int32_t> shown;
    RunAnalysis(text.data(), static_cast<std::int32_t>(text.size()),
                [&](std::int32_t value) { shown.push_back(value); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(GetParam().value, shown.front());
    const std::optional<invariants::Graph> graph =
        invariants::ReadDot(ReadFile(m_drive / "output.dot"));
    ASSERT_TRUE(graph.has_value()) << "output.dot is not the DOT text CFileGenerator writes";
    EXPECT_EQ("", invariants::FindGraphFault(*graph, shown.front()));
    EXPECT_TRUE(GetNodeList()->empty());
    ReleaseNodeList();
}

INSTANTIATE_TEST_SUITE_P(OddTexts, RunAnalysisRobustnessTest,
                         ::testing::ValuesIn(fixtures::OddTexts()), fixtures::RowName());

// Nesting 100,000 deep must not overflow the stack. The dumps of such a function run to
// many gigabytes of indentation, so these runs write the DOT file only: the walks and the
// graph they leave are under test.
struct DeepText {
    const char* name;
    std::string open;
    std::string inner;
    std::string close;
    int repeats;  // of the whole pattern, so that it nests 100,000 levels deep
    // d braced ifs give E − N + 2 = (2d + 1) − (d + 2) + 2 = d + 1; d whiles add a back
    // edge each, 2d + 1; switches nested in each other's first case lead only inwards,
    // d + 1 edges over d + 2 nodes, 1. The do loops and the mix as the build gives them.
    std::int32_t value;
};

void PrintTo(const DeepText& row, std::ostream* out) {
    *out << row.name;
}

class RunAnalysisDepthTest : public ::testing::TestWithParam<DeepText> {
protected:
    // dot would take hours and gigabytes to draw these graphs.
    void SetUp() override {
        platform::MapDrive('C', m_drive.Path());
        platform::AllowShellExecute(false);
    }
    void TearDown() override {
        platform::AllowShellExecute(true);
        platform::ResetDrives();
    }
    platform_test::CTempDirectory m_drive;
};

TEST_P(RunAnalysisDepthTest, HundredThousandLevelsComplete) {
    const DeepText& deep = GetParam();
    const std::string text = Nested(deep.open, deep.inner, deep.close, deep.repeats);
    std::vector<std::int32_t> shown;
    AnalysisSettings settings;
    settings.writeDumps = false;
    EXPECT_EQ(RunAnalysis(
                  text.data(), static_cast<std::int32_t>(text.size()),
                  [&](std::int32_t value) { shown.push_back(value); }, settings),
              "");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(deep.value, shown.front());
    const std::optional<invariants::Graph> graph =
        invariants::ReadDot(ReadFile(m_drive.Path() / "output.dot"));
    ASSERT_TRUE(graph.has_value()) << "output.dot is not the DOT text CFileGenerator writes";
    EXPECT_EQ("", invariants::FindGraphFault(*graph, shown.front()));
    ReleaseNodeList();
}

INSTANTIATE_TEST_SUITE_P(
    Nestings, RunAnalysisDepthTest,
    ::testing::Values(
        DeepText{"BracedIfs", "if (a)\n{\n", "x;\n", "}\n", 100000, 100001},
        DeepText{"Whiles", "while (a)\n{\n", "x;\n", "}\n", 100000, 200001},
        DeepText{"DoLoops", "do\n{\n", "if (a) x;\n", "} while (a);\n", 100000, 350002},
        DeepText{"Switches", "switch (a)\n{\ncase 1:\n{\n", "x;\n", "}\n}\n", 50000, 1},
        DeepText{"Mix", "if (a)\n{\nwhile (b)\n{\ndo\n{\nswitch (c)\n{\ncase 1:\n", "x;\n",
                 "}\n} while (d);\n}\n}\n", 25000, 274989}),
    fixtures::RowName());

}  // namespace
