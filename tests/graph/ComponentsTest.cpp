// The value counts every piece the graph leaves unconnected: E − N + 2P.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "analysis/Node.h"
#include "graph/Components.h"
#include "graph/GraphBuilder.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::Children;

// A list of plain nodes with the given edges, as the builder would have left them.
NodeList& SetGraph(const Children& children) {
    NodeList& nodes = fixtures::SetNodeList(std::vector<Node>(children.size()));
    for (std::size_t from = 0; from < children.size(); ++from) {
        for (const std::int32_t to : children[from]) {
            nodes[from].children.push_back(&nodes[static_cast<std::size_t>(to)]);
        }
    }
    return nodes;
}

struct ComponentsRow {
    const char* name;
    Children children;
    std::size_t components;
    std::int32_t value;
};

void PrintTo(const ComponentsRow& row, std::ostream* out) {
    *out << row.name;
}

using ComponentsTest = fixtures::CNodeListTableTest<ComponentsRow>;

TEST_P(ComponentsTest, CountsPiecesAndValue) {
    const ComponentsRow& row = GetParam();
    const NodeList& nodes = SetGraph(row.children);
    EXPECT_EQ(row.components, CountComponents(nodes));
    const CGraphBuilder builder;
    EXPECT_EQ(row.value, builder.GetComplexity());
}

const ComponentsRow kRows[] = {
    {"EmptyListKeepsTwo", {}, 0, 2},
    {"OneNode", {{}}, 1, 1},
    {"Chain", {{1}, {2}, {}}, 1, 1},
    {"LoopAndExit", {{1, 2}, {0, 2}, {}}, 1, 3},
    {"TwoNodesWithoutEdges", {{}, {}}, 2, 2},
    {"EdgeBackwardsJoins", {{}, {0}, {}}, 2, 2},
    {"JoinedOnlyThroughACommonChild", {{2}, {2}, {}}, 1, 1},
    {"TwoPiecesOfTwo", {{1}, {}, {3}, {}}, 2, 2},
    // In pieces, but E − N + 2 is not below 1, so it stands: 4 − 4 + 2.
    {"LoopThenAnUnreachedEnd", {{1, 2}, {2}, {0}, {}}, 2, 2},
    {"FourPiecesOfOneNode", {{}, {}, {}, {}}, 4, 4},
};

INSTANTIATE_TEST_SUITE_P(Graphs, ComponentsTest, ::testing::ValuesIn(kRows), fixtures::RowName());

using LongGraphTest = fixtures::CNodeListTest;

// Long chains, some edges pointing back: no recursion may follow them.
TEST_F(LongGraphTest, HundredsOfThousandsOfNodes) {
    const std::size_t count = 300000;
    const std::size_t cut = count / 2 + 1;
    Children children(count);
    for (std::size_t node = 0; node + 1 < count; ++node) {
        const auto next = static_cast<std::int32_t>(node + 1);
        if (node % 3 == 0) {
            children[node + 1].push_back(static_cast<std::int32_t>(node));
        } else if (node != cut) {
            children[node].push_back(next);
        }
    }
    const NodeList& nodes = SetGraph(children);
    EXPECT_EQ(2u, CountComponents(nodes));
    // Edges: count − 2; so E − N + 2P = −2 + 4.
    EXPECT_EQ(2, CGraphBuilder().GetComplexity());
}

}  // namespace
