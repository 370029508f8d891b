// A `do {` whose body holds a one-line if: the if takes the loop's closing line as its
// body, and the while parsed from that line runs on past it. The lines it consumed were
// once parsed again after the loop, doubling the nodes with every level of nesting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/Node.h"
#include "analysis/Parser.h"
#include "host/Commands.h"
#include "platform/Drives.h"
#include "tests/platform/TempDirectory.h"
#include "platform/Shell.h"

namespace {

std::size_t NodesOf(const std::string& text) {
    ReleaseNodeList();
    CParser parser;
    parser.Parse(text, static_cast<std::int32_t>(text.size()));
    const std::size_t nodes = GetNodeList()->size();
    ReleaseNodeList();
    return nodes;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(LinesAfterADoBodyParsedTwice, NodesGrowWithTheLinesNotFaster) {
    // Three nodes a loop (the if, the while made of the closing line, the closing node)
    // and two more: the final node and the body of the last while.
    for (const int loops : {1, 10, 40}) {
        EXPECT_EQ(NodesOf(Repeat("if (a)\n{\ndo {\nif (a) x;\n} while (b);\n", loops)),
                  static_cast<std::size_t>(3 * loops + 2))
            << loops << " nested loops";
        EXPECT_EQ(NodesOf(Repeat("do {\nif (a) x;\n} while (b);\nz;\n", loops)),
                  static_cast<std::size_t>(3 * loops + 2))
            << loops << " loops in a row";
    }
}

TEST(LinesAfterADoBodyParsedTwice, FuzzFindingsCompleteWithOneValue) {
    const std::filesystem::path findings =
        std::filesystem::path(QUILLMOSS_SOURCE) / "fuzz" / "findings";
    const platform_test::CTempDirectory drive;
    platform::MapDrive('C', drive.Path());
    platform::AllowShellExecute(false);
    for (const char* name :
         {"do-brace-one-line-if-reparses-lines", "nested-do-brace-one-line-if-doubles-nodes"}) {
        std::ifstream in(findings / name, std::ios::binary);
        ASSERT_TRUE(in.is_open()) << name;
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        int shown = 0;
        AnalysisSettings settings;
        settings.writeDumps = false;
        EXPECT_EQ(RunAnalysis(source.data(), static_cast<std::int32_t>(source.size()),
                              [&](std::int32_t) { ++shown; }, settings),
                  "");
        EXPECT_EQ(shown, 1) << name;
        EXPECT_TRUE(GetNodeList()->empty()) << name;
        ReleaseNodeList();
    }
    platform::AllowShellExecute(true);
    platform::ResetDrives();
}

}  // namespace
