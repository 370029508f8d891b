// Shared helpers of the analysis, graph and output tests: parsing a text into the
// process-wide node list and building its graph, each followed by the checks of
// GraphInvariants.h (a broken rule fails the test), and describing nodes compactly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Node.h"
#include "tests/support/GraphInvariants.h"

namespace fixtures {

// Successors of every node, as list positions, in the order of `children`.
using Children = invariants::Graph;

// The graph as the builder left it.
struct BuiltGraph {
    Children children;
    std::int32_t complexity = 0;
};

// The fields of a Node that a test sets, all defaulted, so that a hand-built node names
// only the fields that matter to it: MakeNode({.label = "{...}", .level = 1, .inif = 1}).
struct NodeFields {
    std::string label{};
    std::int32_t level = 0;
    std::string_view word{};  // a literal, as the parser's are
    std::int32_t inwhile = 0;
    bool haselse = false;
    bool iselse = false;
    std::int32_t inelse = 0;
    std::int32_t indo = 0;
    std::int32_t inif = 0;
    std::int32_t casenum = 0;
    bool incase = false;
    std::int32_t number = 0;
};
Node MakeNode(const NodeFields& fields);

// The lines joined by "\n", without a final line feed.
std::string JoinLines(std::initializer_list<std::string_view> lines);
// `part`, `count` times over.
std::string Repeat(const std::string& part, int count);

// Parses `text` into a fresh node list and returns that list.
const NodeList& ParseText(const std::string& text);
// Parses `text` into a fresh node list and returns the parser's prepared lines.
std::vector<std::string> PrepareLines(const std::string& text);
// Replaces the node list by hand-built nodes and returns it.
NodeList& SetNodeList(std::vector<Node> nodes);
// Builds the graph on the current node list.
BuiltGraph BuildGraph();
// Parses `text`, then builds its graph.
BuiltGraph ParseAndBuild(const std::string& text);

// Positions of each node's children; a child outside the list shows as -1.
Children ChildPositions(const NodeList& nodes);

// "label|level|word", then "|" and the non-zero counters and set flags, if any:
// "if (a)|0|if|haselse", "{...}|2||inwhile=1 inif=1", "}|0|".
std::string DescribeNode(const Node& node);
std::vector<std::string> DescribeNodes(const NodeList& nodes);

// invariants::FindLinkFault as an assertion.
::testing::AssertionResult HoldsLinkedListInvariants(const NodeList& nodes);

// Text a user can select but that is no well-formed function, and the value its
// analysis gives. The output tests run it stage by stage, the host tests as a whole run.
struct OddText {
    const char* name;
    std::string text;
    std::int32_t value;
};
const std::vector<OddText>& OddTexts();
// The row's name alone: the texts run to megabytes.
void PrintTo(const OddText& row, std::ostream* out);

// Starts and ends every test without a node list, so no test sees another's nodes.
class CNodeListTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseNodeList(); }
    void TearDown() override { ReleaseNodeList(); }
};

template <typename Row>
class CNodeListTableTest : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { ReleaseNodeList(); }
    void TearDown() override { ReleaseNodeList(); }
};

// Names a table row's test after the row's `name`.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

}  // namespace fixtures
