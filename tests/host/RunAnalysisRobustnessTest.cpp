// Text no user meant as a function still gets a result: never a crash, a hang or a
// sanitizer report, and the graph it leaves is well formed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/Node.h"
#include "graph/DisjointSets.h"
#include "host/Commands.h"
#include "platform/Drives.h"

namespace fs = std::filesystem;

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::string Nested(const std::string& open, const std::string& inner, const std::string& close,
                   int depth) {
    return Repeat(open, depth) + inner + Repeat(close, depth);
}

struct OddText {
    const char* name;
    std::function<std::string()> text;
};

const std::vector<OddText>& OddTexts() {
    static const std::vector<OddText> texts = {
        {"CrOnlyLineEnds", [] { return std::string("if (a)\r{\rx;\r}\r"); }},
        {"NoFinalLineFeed", [] { return std::string("while (a)\n{\nx;\n}"); }},
        {"TenMegabyteLine", [] { return "if (a) { " + std::string(10 << 20, 'x') + " }"; }},
        {"NulBytes", [] { return std::string("if (a\0b)\n{\nx\0;\n}\n", 16); }},
        {"InvalidUtf8", [] { return std::string("if (\xff\xfe)\n{\n\xc3\x28;\n}\n"); }},
        {"UnclosedBraces", [] { return std::string("if (a)\n{\nwhile (b)\n{\nx;\n"); }},
        {"ExtraClosingBraces", [] { return std::string("}\n}\nif (a)\n}\n}\n"); }},
        {"UnclosedComment", [] { return std::string("if (a)\n/* x;\n}\nwhile (b)\n"); }},
        {"UnbalancedQuotes", [] { return std::string("if (\"a)\n{\nx = \"\";\"\n}\n"); }},
        {"DoWithoutWhile", [] { return std::string("do\n{\nx;\n}\n"); }},
        {"DoAtTheEnd", [] { return std::string("x;\ndo"); }},
        {"ElseWithoutIf", [] { return std::string("else\n{\nx;\n}\nelse y;\n"); }},
        {"CaseLabelsOutsideSwitch", [] { return std::string("case 1:\nx;\ndefault:\n"); }},
        {"EndsInsideIfElse", [] { return std::string("if (a)\n{\nx;\n}\nelse"); }},
        {"EndsInsideSwitch", [] { return std::string("switch (a)\n{\ncase 1:\nif (b)\n"); }},
        {"SwitchHeaderHoldingCase", [] { return std::string("switch (lowercase(c)) {\n}\n"); }},
        {"SwitchInsideCaseBranch",
         [] { return std::string("switch (a)\n{\ncase 1:\nswitch (b)\n{\ncase 2:\nx;\n}\n}\n"); }},
    };
    return texts;
}

// The DOT file is the graph as the run left it: check its shape and the value.
void ExpectWellFormedGraph(const fs::path& dotFile, std::int32_t value) {
    std::ifstream in(dotFile);
    std::string line;
    ASSERT_TRUE(std::getline(in, line) && line == "digraph G");
    ASSERT_TRUE(std::getline(in, line) && line == "{");
    long nodes = 0;
    long edges = 0;
    std::set<std::pair<long, long>> seen;
    std::vector<std::pair<long, long>> all;
    while (std::getline(in, line) && line != "}") {
        ASSERT_EQ(line.front(), '\t') << line;
        const std::size_t arrow = line.find(" ->");
        if (arrow == std::string::npos) {
            EXPECT_EQ(std::stol(line.substr(1)), nodes) << "node lines follow the list order";
            ++nodes;
            continue;
        }
        const long from = std::stol(line.substr(1, arrow - 1));
        const long to = std::stol(line.substr(arrow + 3));
        EXPECT_EQ(from, nodes - 1) << "an edge stands right after its node's line";
        EXPECT_NE(from, to) << "no node lists itself";
        EXPECT_TRUE(seen.insert({from, to}).second) << "no child listed twice: " << line;
        all.emplace_back(from, to);
        ++edges;
    }
    EXPECT_EQ(line, "}");
    CDisjointSets components(static_cast<std::size_t>(nodes));
    for (const auto& [from, to] : all) {
        EXPECT_LT(to, nodes) << "every child is a node of the list";
        components.Join(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    }
    EXPECT_EQ(value, edges - nodes + 2 * static_cast<long>(components.Sets()));
}

class RunAnalysisRobustnessTest : public ::testing::TestWithParam<OddText> {
protected:
    void SetUp() override {
        m_drive = fs::temp_directory_path() /
                  ("quillmoss-odd-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::create_directories(m_drive);
        platform::MapDrive('C', m_drive);
    }
    void TearDown() override {
        platform::ResetDrives();
        fs::remove_all(m_drive);
    }
    fs::path m_drive;
};

TEST_P(RunAnalysisRobustnessTest, GivesAWellFormedGraph) {
    const std::string text = GetParam().text();
    std::vector<std::int32_t> shown;
    RunAnalysis(text.data(), static_cast<std::int32_t>(text.size()),
                [&](std::int32_t value) { shown.push_back(value); });
    ASSERT_EQ(shown.size(), 1u);
    ExpectWellFormedGraph(m_drive / "output.dot", shown.front());
    EXPECT_TRUE(GetNodeList()->empty());
    ReleaseNodeList();
}

INSTANTIATE_TEST_SUITE_P(OddTexts, RunAnalysisRobustnessTest, ::testing::ValuesIn(OddTexts()),
                         [](const auto& test) { return std::string(test.param.name); });

// Nesting 100,000 deep must not overflow the stack. The dumps of such a function run to
// hundreds of megabytes of indentation, so these runs write to a drive that names no
// directory; only the walks are under test.
struct DeepText {
    const char* name;
    std::string open;
    std::string inner;
    std::string close;
    int repeats;  // of the whole pattern, so that it nests 100,000 levels deep
};

class RunAnalysisDepthTest : public ::testing::TestWithParam<DeepText> {
protected:
    void SetUp() override { platform::MapDrive('C', "/nonexistent/quillmoss"); }
    void TearDown() override { platform::ResetDrives(); }
};

TEST_P(RunAnalysisDepthTest, HundredThousandLevelsComplete) {
    const DeepText& deep = GetParam();
    const std::string text = Nested(deep.open, deep.inner, deep.close, deep.repeats);
    std::vector<std::int32_t> shown;
    RunAnalysis(text.data(), static_cast<std::int32_t>(text.size()),
                [&](std::int32_t value) { shown.push_back(value); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GE(shown.front(), 1);
    ReleaseNodeList();
}

INSTANTIATE_TEST_SUITE_P(
    Nestings, RunAnalysisDepthTest,
    ::testing::Values(DeepText{"BracedIfs", "if (a)\n{\n", "x;\n", "}\n", 100000},
                      DeepText{"Whiles", "while (a)\n{\n", "x;\n", "}\n", 100000},
                      DeepText{"DoLoops", "do\n{\n", "if (a) x;\n", "} while (a);\n", 100000},
                      DeepText{"Switches", "switch (a)\n{\ncase 1:\n{\n", "x;\n", "}\n}\n", 50000},
                      DeepText{"Mix", "if (a)\n{\nwhile (b)\n{\ndo\n{\nswitch (c)\n{\ncase 1:\n",
                               "x;\n", "}\n} while (d);\n}\n}\n", 25000}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
