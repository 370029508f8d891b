// The DOT text of the graph: one line per node, its edge lines right after it.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <sstream>
#include <string>

#include "analysis/Node.h"
#include "graph/GraphBuilder.h"
#include "output/FileGenerator.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::MakeNode;
// Numbers the nodes by position and links each to the positions given for it, as the
// graph builder would; the writer is tested on its own.
void Link(NodeList& nodes, std::initializer_list<std::initializer_list<std::size_t>> children) {
    std::size_t from = 0;
    for (const auto& row : children) {
        nodes[from].number = static_cast<std::int32_t>(from);
        for (std::size_t to : row) {
            nodes[from].children.push_back(&nodes[to]);
        }
        ++from;
    }
}

// The while loop with a plain body: 0 -> 1, 2; 1 -> 0, 2.
void SetWhileLoopGraph() {
    NodeList& nodes =
        fixtures::SetNodeList({MakeNode({.label = "while (x > 0)", .level = 0, .word = "while"}),
                               MakeNode({.label = "{...}", .level = 1, .inwhile = 1}),
                               MakeNode({.label = "}", .level = 0})});
    Link(nodes, {{1, 2}, {0, 2}, {}});
}

const char* const kWhileLoopDot =
    "digraph G\n{\n\t0\n\t0 ->1\n\t0 ->2\n\t1\n\t1 ->0\n\t1 ->2\n\t2\n}\n";

std::string WriteDot(CFileGenerator& generator) {
    std::ostringstream out;
    generator.Write(out);
    return out.str();
}

using FileGeneratorTest = fixtures::CNodeListTest;

TEST_F(FileGeneratorTest, WritesWhileLoopGraph) {
    SetWhileLoopGraph();
    CFileGenerator generator("output.dot");
    // The space check trusts the counted size and the room: the bytes, and at least that.
    const std::size_t size = std::string(kWhileLoopDot).size();
    EXPECT_EQ(size, generator.Size());
    EXPECT_LE(size, generator.Room());
    EXPECT_EQ(kWhileLoopDot, WriteDot(generator));
}

TEST_F(FileGeneratorTest, WritesTheGraphOfAParsedWhileLoop) {
    fixtures::ParseText(fixtures::JoinLines({"while (x > 0)", "{", "x--;", "}"}));
    CGraphBuilder builder;
    builder.Build();
    CFileGenerator generator("output.dot");
    EXPECT_EQ(kWhileLoopDot, WriteDot(generator));
}

TEST_F(FileGeneratorTest, WritesThreeLinesForAnEmptyList) {
    CFileGenerator generator("output.dot");
    EXPECT_EQ("digraph G\n{\n}\n", WriteDot(generator));
}

TEST_F(FileGeneratorTest, SecondWriteFindsThePositionAtTheEnd) {
    SetWhileLoopGraph();
    CFileGenerator generator("output.dot");
    WriteDot(generator);
    EXPECT_EQ("digraph G\n{\n}\n", WriteDot(generator));
}

// The writer follows list order and prints the numbers it finds; it does not sort.
TEST_F(FileGeneratorTest, WritesNodesInListOrderWithTheirOwnNumbers) {
    NodeList& nodes = fixtures::SetNodeList(
        {MakeNode({.label = "a", .number = 12}), MakeNode({.label = "}", .number = 4})});
    nodes[0].children.push_back(&nodes[1]);
    CFileGenerator generator("output.dot");
    EXPECT_EQ("digraph G\n{\n\t12\n\t12 ->4\n\t4\n}\n", WriteDot(generator));
}

TEST_F(FileGeneratorTest, DestructionReleasesTheNodeList) {
    SetWhileLoopGraph();
    { CFileGenerator generator("output.dot"); }
    EXPECT_TRUE(GetNodeList()->empty());
}

}  // namespace
