// The flow edges the graph builder adds, and the complexity value they give.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "graph/GraphBuilder.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::Children;
using fixtures::JoinLines;
using fixtures::MakeNode;

Node Final() {
    return MakeNode({.label = "}", .level = 0});
}

// The node lists exactly as the builder receives them from the parser.
std::vector<Node> IfWithoutElse() {
    return {MakeNode({.label = "if (x > 0)", .level = 0}),
            MakeNode({.label = "{...}", .level = 1, .inif = 1}), Final()};
}

std::vector<Node> IfWithElse() {
    return {MakeNode({.label = "if (x > 0)", .level = 0, .haselse = true}),
            MakeNode({.label = "{...}", .level = 1, .inif = 1}),
            MakeNode({.label = "{...}", .level = 1, .iselse = true, .inelse = 1}), Final()};
}

std::vector<Node> WhileLoop(const char* header) {
    return {MakeNode({.label = header, .level = 0}),
            MakeNode({.label = "{...}", .level = 1, .inwhile = 1}), Final()};
}

std::vector<Node> DoWhileLoop() {
    return {MakeNode({.label = "{...}", .level = 1, .indo = 1}),
            MakeNode({.label = "while (x > 0);", .level = 1}), Final()};
}

std::vector<Node> SwitchOfThreeCases() {
    return {MakeNode({.label = "switch (x)", .level = 0}),
            MakeNode({.label = "{...}", .level = 2, .casenum = 1, .incase = true}),
            MakeNode({.label = "{...}", .level = 2, .casenum = 2, .incase = true}),
            MakeNode({.label = "{...}", .level = 2, .casenum = 3, .incase = true}), Final()};
}

std::vector<Node> WhileAroundOneIf() {
    return {MakeNode({.label = "while (x > 0)", .level = 0}),
            MakeNode({.label = "if (x == 5)", .level = 1, .inwhile = 1}),
            MakeNode({.label = "{...}", .level = 2, .inwhile = 1, .inif = 1}), Final()};
}

std::vector<Node> WhileAroundTwoIfs() {
    return {MakeNode({.label = "while (x > 0)", .level = 0}),
            MakeNode({.label = "if (x == 5)", .level = 1, .inwhile = 1}),
            MakeNode({.label = "{...}", .level = 2, .inwhile = 1, .inif = 1}),
            MakeNode({.label = "if (x == 7)", .level = 1, .inwhile = 1}),
            MakeNode({.label = "{...}", .level = 2, .inwhile = 1, .inif = 1}),
            Final()};
}

std::vector<Node> TwoIfsInARow() {
    return {MakeNode({.label = "if (a)", .level = 0}),
            MakeNode({.label = "{...}", .level = 1, .inif = 1}),
            MakeNode({.label = "if (b)", .level = 0}),
            MakeNode({.label = "{...}", .level = 1, .inif = 1}), Final()};
}

std::vector<Node> DoWhileAroundOneIf() {
    return {MakeNode({.label = "if (a)", .level = 1, .indo = 1}),
            MakeNode({.label = "{...}", .level = 2, .indo = 1, .inif = 1}),
            MakeNode({.label = "} while (c);", .level = 1}), Final()};
}

std::vector<Node> EmptySwitchThenIf() {
    return {MakeNode({.label = "switch (x)", .level = 0}),
            MakeNode({.label = "if (a)", .level = 0}),
            MakeNode({.label = "{...}", .level = 1, .inif = 1}), Final()};
}

struct HandGraphRow {
    const char* name;
    std::vector<Node> nodes;
    Children children;
    std::int32_t complexity;
};

void PrintTo(const HandGraphRow& row, std::ostream* out) {
    *out << row.name;
}

using GraphBuilderTest = fixtures::CNodeListTableTest<HandGraphRow>;

TEST_P(GraphBuilderTest, LinksHandBuiltList) {
    const HandGraphRow& row = GetParam();
    NodeList& nodes = fixtures::SetNodeList(row.nodes);
    const fixtures::BuiltGraph got = fixtures::BuildGraph();
    EXPECT_TRUE(fixtures::HoldsLinkedListInvariants(nodes));
    EXPECT_EQ(row.children, got.children);
    EXPECT_EQ(row.complexity, got.complexity);
}

const HandGraphRow kHandRows[] = {
    {"IfWithoutElse", IfWithoutElse(), {{1, 2}, {2}, {}}, 2},
    {"IfWithElseHasNoEdgeToItsExit", IfWithElse(), {{1, 2}, {3}, {3}, {}}, 2},
    {"WhileLoop", WhileLoop("while (x > 0)"), {{1, 2}, {0, 2}, {}}, 3},
    {"DoWhileLoop", DoWhileLoop(), {{1}, {0, 2}, {}}, 2},
    {"SwitchOfThreeCases", SwitchOfThreeCases(), {{1, 2, 3}, {4}, {4}, {4}, {}}, 3},
    {"WhileAroundOneIf", WhileAroundOneIf(), {{1, 3}, {2, 3}, {3, 0}, {}}, 4},
    {"WhileAroundTwoIfs", WhileAroundTwoIfs(), {{1, 5}, {2, 3}, {3, 0}, {4, 5}, {5, 2, 0}, {}}, 7},
    {"TwoIfsInARow", TwoIfsInARow(), {{1, 2}, {2}, {3, 4}, {4}, {}}, 3},
    {"OnlyTheFinalNode", {Final()}, {{}}, 1},
    {"EmptyList", {}, {}, 2},
    {"WhileWhoseConditionHoldsIfInsideAWord",
     WhileLoop("while (notify(x))"),
     {{1, 2}, {0, 2}, {}},
     3},
    {"DoWhileAroundOneIfHasNoExitEdge", DoWhileAroundOneIf(), {{1, 2}, {2}, {0}, {}}, 4},
    {"EmptySwitchThenTheWalkGoesOn", EmptySwitchThenIf(), {{}, {2, 3}, {3}, {}}, 3},
};

INSTANTIATE_TEST_SUITE_P(Lists, GraphBuilderTest, ::testing::ValuesIn(kHandRows),
                         fixtures::RowName());

struct TextGraphRow {
    const char* name;
    std::string text;
    Children children;
    std::int32_t complexity;
};

void PrintTo(const TextGraphRow& row, std::ostream* out) {
    *out << row.name << ": " << ::testing::PrintToString(row.text);
}

using GraphFromTextTest = fixtures::CNodeListTableTest<TextGraphRow>;

TEST_P(GraphFromTextTest, LinksParsedText) {
    const TextGraphRow& row = GetParam();
    const fixtures::BuiltGraph got = fixtures::ParseAndBuild(row.text);
    EXPECT_TRUE(fixtures::HoldsLinkedListInvariants(*GetNodeList()));
    EXPECT_EQ(row.children, got.children);
    EXPECT_EQ(row.complexity, got.complexity);
}

const TextGraphRow kTextRows[] = {
    {"IfWithoutElse", JoinLines({"if (x > 0)", "{", "a;", "}"}), {{1, 2}, {2}, {}}, 2},
    {"IfWithElse",
     JoinLines({"if (x > 0)", "{", "a;", "}", "else", "{", "b;", "}"}),
     {{1, 2}, {3}, {3}, {}},
     2},
    {"WhileLoop", JoinLines({"while (x > 0)", "{", "x--;", "}"}), {{1, 2}, {0, 2}, {}}, 3},
    {"DoWhileLoop", JoinLines({"do", "{", "x--;", "} while (x > 0);"}), {{1}, {0, 2}, {}}, 2},
    {"SwitchOfThreeCases",
     JoinLines({"switch (x)", "{", "case 1:", "a;", "break;", "case 2:", "b;", "break;",
                "default:", "c;", "}"}),
     {{1, 2, 3}, {4}, {4}, {4}, {}},
     3},
    {"WhileAroundOneIf",
     JoinLines({"while (x > 0)", "{", "if (x == 5)", "x--;", "}"}),
     {{1, 3}, {2, 3}, {3, 0}, {}},
     4},
    {"WhileAroundTwoIfs",
     JoinLines({"while (x > 0)", "{", "if (x == 5)", "a;", "if (x == 7)", "b;", "}"}),
     {{1, 5}, {2, 3}, {3, 0}, {4, 5}, {5, 2, 0}, {}},
     7},
    {"TwoIfsInARow",
     JoinLines({"if (a)", "b;", "if (c)", "d;"}),
     {{1, 2}, {2}, {3, 4}, {4}, {}},
     3},
    {"NoConstructs", JoinLines({"int f()", "{", "return 0;", "}"}), {{}}, 1},
    {"BlanksAndLineBreaksOnly", "  \n\n   \n", {{}}, 1},
    {"WhileWhoseConditionHoldsIfInsideAWord",
     JoinLines({"while (notify(x))", "{", "a;", "}"}),
     {{1, 2}, {0, 2}, {}},
     3},
    {"DoWhileAroundOneIf",
     JoinLines({"do", "{", "if (a)", "b;", "} while (c);"}),
     {{1, 2}, {2}, {0}, {}},
     4},
    {"EmptySwitchThenIf",
     JoinLines({"switch (x)", "{", "}", "if (a)", "b;"}),
     {{}, {2, 3}, {3}, {}},
     3},
    // Pieces left unconnected count one each: 1 edge − 5 nodes + 2 × 4 pieces.
    {"BareDoLinesLeavePiecesUnconnected",
     JoinLines({"do", "do", "do", "do", "do", "do"}),
     {{1}, {}, {}, {}, {}},
     4},
    {"DoWithoutItsWhile", JoinLines({"do", "{", "x;", "}"}), {{1}, {}, {}}, 2},
};

INSTANTIATE_TEST_SUITE_P(Texts, GraphFromTextTest, ::testing::ValuesIn(kTextRows),
                         fixtures::RowName());

using GraphBuilderRunTest = fixtures::CNodeListTest;

TEST_F(GraphBuilderRunTest, SecondBuildAddsNothing) {
    NodeList& nodes = fixtures::SetNodeList(WhileAroundTwoIfs());
    CGraphBuilder builder;
    builder.Build();
    const Children first = fixtures::ChildPositions(nodes);
    builder.Build();
    EXPECT_EQ(first, fixtures::ChildPositions(nodes));
    EXPECT_TRUE(fixtures::HoldsLinkedListInvariants(nodes));
}

TEST_F(GraphBuilderRunTest, ComplexityIsTheSameWhenAskedTwice) {
    fixtures::SetNodeList(WhileAroundOneIf());
    CGraphBuilder builder;
    builder.Build();
    EXPECT_EQ(4, builder.GetComplexity());
    EXPECT_EQ(4, builder.GetComplexity());
}

TEST_F(GraphBuilderRunTest, EmptyListBuildsAndGivesTwo) {
    CGraphBuilder builder;
    builder.Build();
    EXPECT_EQ(2, builder.GetComplexity());
}

// Linking a do-while clears the parser's do count on its body, and only there.
TEST_F(GraphBuilderRunTest, DoWhileClearsTheDoCountOfItsBody) {
    NodeList& nodes = fixtures::SetNodeList(DoWhileAroundOneIf());
    nodes[2].indo = 1;  // the count of an enclosing loop stays on the closing node
    fixtures::BuildGraph();
    EXPECT_EQ(0, nodes[0].indo);
    EXPECT_EQ(0, nodes[1].indo);
    EXPECT_EQ(1, nodes[2].indo);
}

TEST_F(GraphBuilderRunTest, ReleaseNodesLeavesANewEmptyList) {
    fixtures::SetNodeList(IfWithoutElse());
    {
        CGraphBuilder builder;
        builder.Build();
        builder.ReleaseNodes();
    }
    EXPECT_TRUE(GetNodeList()->empty());
}

}  // namespace
