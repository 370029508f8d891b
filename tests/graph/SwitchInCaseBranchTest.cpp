// A switch nested in a case branch: linking it hands the outer case walk a node beyond
// the start of the next outer case. The outer walk must end there, so that the outer
// switch still links each of its own case bodies.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::Children;
using fixtures::JoinLines;
using fixtures::MakeNode;

// Every node leads somewhere except the final "}" node, which leads nowhere.
::testing::AssertionResult OnlyTheFinalNodeIsADeadEnd(const Children& children) {
    for (std::size_t i = 0; i + 1 < children.size(); ++i) {
        if (children[i].empty()) {
            return ::testing::AssertionFailure() << "node " << i << " has no successor";
        }
    }
    if (!children.empty() && !children.back().empty()) {
        return ::testing::AssertionFailure() << "the final node has successors";
    }
    return ::testing::AssertionSuccess();
}

// switch (a) { case 1: { switch (b) { case 2: x; } } break; case 3: y; }
std::vector<Node> SwitchInFirstCase() {
    return {
        MakeNode({.label = "switch (a)", .level = 0}),
        MakeNode(
            {.label = "switch (b)", .level = 2, .word = "switch", .casenum = 1, .incase = true}),
        MakeNode({.label = "{...}", .level = 4, .word = "case", .casenum = 2, .incase = true}),
        MakeNode({.label = "{...}", .level = 2, .word = "case", .casenum = 1, .incase = true}),
        MakeNode({.label = "}", .level = 0})};
}

// The outer case 1 ends where the inner switch's walk stopped, on the outer case 3.
const Children kSwitchInFirstCaseChildren = {{1, 3}, {2}, {3, 4}, {4}, {}};

using SwitchInCaseBranchTest = fixtures::CNodeListTest;

TEST_F(SwitchInCaseBranchTest, OuterSwitchKeepsItsCasesInAHandBuiltList) {
    NodeList& nodes = fixtures::SetNodeList(SwitchInFirstCase());
    const fixtures::BuiltGraph got = fixtures::BuildGraph();
    EXPECT_TRUE(fixtures::HoldsLinkedListInvariants(nodes));
    EXPECT_EQ(kSwitchInFirstCaseChildren, got.children);
    EXPECT_EQ(3, got.complexity);
}

TEST_F(SwitchInCaseBranchTest, OuterSwitchKeepsItsCasesInParsedTexts) {
    const std::string texts[] = {
        JoinLines({"switch (a)", "{", "case 1:", "{", "switch (b)", "{", "case 2:", "x;", "}", "}",
                   "break;", "case 3:", "y;", "}"}),
        // The inner header holds its brace, so the outer branch counts as braced.
        JoinLines({"switch (a)", "{", "case 1:", "switch (b) {", "case 2:", "x;", "}", "break;",
                   "case 3:", "y;", "}"}),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const fixtures::BuiltGraph got = fixtures::ParseAndBuild(text);
        EXPECT_TRUE(fixtures::HoldsLinkedListInvariants(*GetNodeList()));
        EXPECT_EQ(kSwitchInFirstCaseChildren, got.children);
        EXPECT_EQ(3, got.complexity);
    }
}

TEST_F(SwitchInCaseBranchTest, OuterSwitchLinksEachCaseAroundAnInnerSwitchOfTwoCases) {
    const fixtures::BuiltGraph got = fixtures::ParseAndBuild(
        JoinLines({"switch (a)", "{", "case 1:", "{", "switch (b)", "{", "case 2:", "x;", "break;",
                   "case 3:", "y;", "}", "}", "break;", "default:", "z;", "}"}));
    const NodeList& nodes = *GetNodeList();
    ASSERT_EQ(6u, nodes.size());
    EXPECT_TRUE(fixtures::HoldsLinkedListInvariants(nodes));
    // Nodes: outer switch, inner switch, its two cases, the outer default, the end.
    EXPECT_EQ((std::vector<std::int32_t>{1, 4}), got.children[0]);
    EXPECT_EQ((std::vector<std::int32_t>{2, 3}), got.children[1]);
    EXPECT_TRUE(OnlyTheFinalNodeIsADeadEnd(got.children));
}

}  // namespace
