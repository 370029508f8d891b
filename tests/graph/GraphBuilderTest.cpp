// The flow edges the graph builder adds, and the complexity value they give.
#include <gtest/gtest.h>

#include <cstdint>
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

// Closes every non-empty list in kRows. It has no children in any row, and flow that leaves the
// last construct points to it.
Node Final() {
    return MakeNode({.label = "}", .level = 0});
}

// The node lists exactly as the parser makes them of the texts in kRows, built by hand so
// that a fault of the builder shows apart from one of the parser.
std::vector<Node> IfWithoutElse() {
    // The braces and their statements become one "{...}" node, a level below the header and
    // counted by inif. Edges 0→1, 0→2 and 1→2 over three nodes give 3 − 3 + 2 = 2.
    return {MakeNode({.label = "if (x > 0)", .level = 0, .word = "if"}),
            MakeNode({.label = "{...}", .level = 1, .inif = 1}), Final()};
}

// The header carries haselse and the else body iselse. With both bodies present the header leads
// to nodes 1 and 2 but not to the final node 3, so 4 edges − 4 nodes + 2 = 2.
std::vector<Node> IfWithElse() {
    return {MakeNode({.label = "if (x > 0)", .level = 0, .word = "if", .haselse = true}),
            MakeNode({.label = "{...}", .level = 1, .inif = 1}),
            MakeNode({.label = "{...}", .level = 1, .iselse = true, .inelse = 1}), Final()};
}

// The header text is a parameter so that one list serves two rows. "notify" contains the letters
// "if", and the edges must still be those of a plain while.
std::vector<Node> WhileLoop(const char* header) {
    return {MakeNode({.label = header, .level = 0, .word = "while"}),
            MakeNode({.label = "{...}", .level = 1, .inwhile = 1}), Final()};
}

// The "do" line gives no node of its own: the list starts with the body, and the closing line is
// the node that holds the condition. Both carry the word "do", but only the body has a do count.
std::vector<Node> DoWhileLoop() {
    return {MakeNode({.label = "{...}", .level = 1, .word = "do", .indo = 1}),
            MakeNode({.label = "while (x > 0);", .level = 1, .word = "do"}), Final()};
}

// The default branch is built like the others, with the word "case" and the next casenum, here 3.
// Six edges over five nodes give 6 − 5 + 2 = 3.
std::vector<Node> SwitchOfThreeCases() {
    const auto branch = [](std::int32_t casenum) {
        return MakeNode(
            {.label = "{...}", .level = 2, .word = "case", .casenum = casenum, .incase = true});
    };
    return {MakeNode({.label = "switch (x)", .level = 0, .word = "switch"}), branch(1), branch(2),
            branch(3), Final()};
}

// The counts add up with nesting: the innermost body has both inwhile and inif at 1, while the
// inner header has only inwhile, since it is not inside its own if.
std::vector<Node> WhileAroundOneIf() {
    return {MakeNode({.label = "while (x > 0)", .level = 0, .word = "while"}),
            MakeNode({.label = "if (x == 5)", .level = 1, .word = "if", .inwhile = 1}),
            MakeNode({.label = "{...}", .level = 2, .inwhile = 1, .inif = 1}), Final()};
}

std::vector<Node> WhileAroundTwoIfs() {
    return {MakeNode({.label = "while (x > 0)", .level = 0, .word = "while"}),
            MakeNode({.label = "if (x == 5)", .level = 1, .word = "if", .inwhile = 1}),
            MakeNode({.label = "{...}", .level = 2, .inwhile = 1, .inif = 1}),
            MakeNode({.label = "if (x == 7)", .level = 1, .word = "if", .inwhile = 1}),
            MakeNode({.label = "{...}", .level = 2, .inwhile = 1, .inif = 1}),
            Final()};
}

// Entry i lists the children of node i in the order they were added, and the comparison depends on
// that order. Eleven edges over six nodes give 11 − 6 + 2 = 7. The table and
// SecondBuildAddsNothing both use it.
const Children kWhileAroundTwoIfsChildren = {{1, 5}, {2, 3}, {3, 0}, {4, 5}, {5, 2, 0}, {}};

// Node 2 is both the exit of the first if and the header of the second, so the two join into one
// graph: 6 edges − 5 nodes + 2 = 3.
std::vector<Node> TwoIfsInARow() {
    return {MakeNode({.label = "if (a)", .level = 0, .word = "if"}),
            MakeNode({.label = "{...}", .level = 1, .inif = 1}),
            MakeNode({.label = "if (c)", .level = 0, .word = "if"}),
            MakeNode({.label = "{...}", .level = 1, .inif = 1}), Final()};
}

// The list starts with the if inside the loop, as "do" and "{" leave no node. The closing node
// leads back to node 0 only, which leaves the final node on its own; 4 − 4 + 2 = 2 is not below 1,
// so the value stands.
std::vector<Node> DoWhileAroundOneIf() {
    return {MakeNode({.label = "if (a)", .level = 1, .word = "if", .indo = 1}),
            MakeNode({.label = "{...}", .level = 2, .indo = 1, .inif = 1}),
            MakeNode({.label = "} while (c);", .level = 1}), Final()};
}

// A switch without branches gets no children, and the if after it must still be linked: 3 edges −
// 4 nodes + 2 = 1.
std::vector<Node> EmptySwitchThenIf() {
    return {MakeNode({.label = "switch (x)", .level = 0, .word = "switch"}),
            MakeNode({.label = "if (a)", .level = 0, .word = "if"}),
            MakeNode({.label = "{...}", .level = 1, .inif = 1}), Final()};
}

// Six lines of "do": two loops without braces, each a statement line and a closing line.
std::vector<Node> BareDoLines() {
    const Node statement = MakeNode({.label = "do", .level = 1, .word = "do", .indo = 1});
    const Node closing = MakeNode({.label = "do", .level = 1});
    return {statement, closing, statement, closing, Final()};
}

// The closing line "}" is cut after its brace, which leaves an empty label.
std::vector<Node> DoWithoutItsWhile() {
    // Apart from the closing label these nodes equal those of DoWhileLoop. Without "while" in that
    // label the edges 1→0 and 1→2 are not made. As 1 − 3 + 2 is below 1, the two pieces count: 1 −
    // 3 + 4 = 2.
    return {MakeNode({.label = "{...}", .level = 1, .word = "do", .indo = 1}),
            MakeNode({.label = "", .level = 1, .word = "do"}), Final()};
}

struct GraphRow {
    const char* name;
    std::vector<Node> nodes;
    // Texts the parser makes `nodes` of; each is linked as well.
    std::vector<std::string> texts;
    Children children;
    // E − N + 2, or E − N + 2P over P pieces where the first would fall below 1.
    std::int32_t complexity;
};

void PrintTo(const GraphRow& row, std::ostream* out) {
    *out << row.name;
}

using GraphBuilderTest = fixtures::CNodeListTableTest<GraphRow>;

TEST_P(GraphBuilderTest, Links) {
    const GraphRow& row = GetParam();
    {
        // The inner block ends this trace before the texts run, so their failures do not carry it.
        SCOPED_TRACE("the hand-built list");
        fixtures::SetNodeList(row.nodes);
        const fixtures::BuiltGraph got = fixtures::BuildGraph();
        EXPECT_EQ(row.children, got.children);
        EXPECT_EQ(row.complexity, got.complexity);
    }
    for (const std::string& text : row.texts) {
        // Printed with escapes, so the text made only of blanks and line breaks can be read in a
        // failure.
        SCOPED_TRACE(::testing::PrintToString(text));
        // An ASSERT, so a parser that yields other nodes stops the row before the builder is
        // judged on them. It has to come before BuildGraph, which changes nodes: linking a
        // do-while clears indo.
        ASSERT_EQ(fixtures::DescribeNodes(row.nodes),
                  fixtures::DescribeNodes(fixtures::ParseText(text)));
        // BuildGraph takes no list: it works on the one ParseText has just left behind.
        const fixtures::BuiltGraph got = fixtures::BuildGraph();
        EXPECT_EQ(row.children, got.children);
        EXPECT_EQ(row.complexity, got.complexity);
    }
}

const GraphRow kRows[] = {
    {"IfWithoutElse",
     IfWithoutElse(),
     {JoinLines({"if (x > 0)", "{", "a;", "}"})},
     {{1, 2}, {2}, {}},
     2},
    {"IfWithElseHasNoEdgeToItsExit",
     IfWithElse(),
     {JoinLines({"if (x > 0)", "{", "a;", "}", "else", "{", "b;", "}"})},
     {{1, 2}, {3}, {3}, {}},
     2},
    {"WhileLoop",
     WhileLoop("while (x > 0)"),
     {JoinLines({"while (x > 0)", "{", "x--;", "}"})},
     {{1, 2}, {0, 2}, {}},
     3},
    {"WhileConditionHoldsIfInAWord",
     WhileLoop("while (notify(x))"),
     {JoinLines({"while (notify(x))", "{", "a;", "}"})},
     {{1, 2}, {0, 2}, {}},
     3},
    {"DoWhileLoop",
     DoWhileLoop(),
     {JoinLines({"do", "{", "x--;", "} while (x > 0);"})},
     {{1}, {0, 2}, {}},
     2},
    {"SwitchOfThreeCases",
     SwitchOfThreeCases(),
     {JoinLines({"switch (x)", "{", "case 1:", "a;", "break;", "case 2:", "b;", "break;",
                 "default:", "c;", "}"})},
     {{1, 2, 3}, {4}, {4}, {4}, {}},
     3},
    {"WhileAroundOneIf",
     WhileAroundOneIf(),
     {JoinLines({"while (x > 0)", "{", "if (x == 5)", "x--;", "}"})},
     {{1, 3}, {2, 3}, {3, 0}, {}},
     4},
    {"WhileAroundTwoIfs",
     WhileAroundTwoIfs(),
     {JoinLines({"while (x > 0)", "{", "if (x == 5)", "a;", "if (x == 7)", "b;", "}"})},
     kWhileAroundTwoIfsChildren,
     7},
    {"TwoIfsInARow",
     TwoIfsInARow(),
     {JoinLines({"if (a)", "b;", "if (c)", "d;"})},
     {{1, 2}, {2}, {3, 4}, {4}, {}},
     3},
    {"DoWhileAroundOneIfHasNoExitEdge",
     DoWhileAroundOneIf(),
     {JoinLines({"do", "{", "if (a)", "b;", "} while (c);"})},
     {{1, 2}, {2}, {0}, {}},
     2},
    {"EmptySwitchThenTheWalkGoesOn",
     EmptySwitchThenIf(),
     {JoinLines({"switch (x)", "{", "}", "if (a)", "b;"})},
     {{}, {2, 3}, {3}, {}},
     1},
    // Pieces left unconnected count one each: 1 edge − 5 nodes + 2 × 4 pieces.
    {"BareDoLinesLeavePiecesUnconnected",
     BareDoLines(),
     {JoinLines({"do", "do", "do", "do", "do", "do"})},
     {{1}, {}, {}, {}, {}},
     4},
    {"DoWithoutItsWhile",
     DoWithoutItsWhile(),
     {JoinLines({"do", "{", "x;", "}"})},
     {{1}, {}, {}},
     2},
    {"OnlyTheFinalNode",
     {Final()},
     {JoinLines({"int f()", "{", "return 0;", "}"}), "  \n\n   \n"},
     {{}},
     1},
    // No text parses to an empty list: the parser always ends it with the final node.
    {"EmptyList", {}, {}, {}, 2},
};

INSTANTIATE_TEST_SUITE_P(Graphs, GraphBuilderTest, ::testing::ValuesIn(kRows), fixtures::RowName());

using GraphBuilderRunTest = fixtures::CNodeListTest;

// The second Build meets a list that is already linked. If it added an edge again, the child lists
// would grow and the value would rise above 7.
TEST_F(GraphBuilderRunTest, SecondBuildAddsNothing) {
    NodeList& nodes = fixtures::SetNodeList(WhileAroundTwoIfs());
    CGraphBuilder builder;
    builder.Build();
    builder.Build();
    EXPECT_EQ(kWhileAroundTwoIfsChildren, fixtures::ChildPositions(nodes));
    EXPECT_EQ(7, builder.GetComplexity());
    EXPECT_TRUE(fixtures::HoldsLinkedListInvariants(nodes));
}

// Asking for the value must not alter the nodes or add to an earlier result.
TEST_F(GraphBuilderRunTest, ComplexityIsTheSameWhenAskedTwice) {
    fixtures::SetNodeList(WhileAroundOneIf());
    CGraphBuilder builder;
    builder.Build();
    EXPECT_EQ(4, builder.GetComplexity());
    EXPECT_EQ(4, builder.GetComplexity());
}

// Linking a do-while clears the parser's do count on its body, and only there.
TEST_F(GraphBuilderRunTest, DoWhileClearsTheDoCountOfItsBody) {
    NodeList& nodes = fixtures::SetNodeList(DoWhileAroundOneIf());
    nodes[2].indo = 1;  // the count of an enclosing loop stays on the closing node
    fixtures::BuildGraph();
    // Nodes 0 and 1 start with a count of 1, so a zero here can only come from the build. Node 2
    // closes the loop and lies outside the range that is cleared.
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
    // Asks for the list again after the builder is gone, so the check does not rest on a reference
    // taken before the release.
    EXPECT_TRUE(GetNodeList()->empty());
}

}  // namespace
