// The edge table: an edge is held once added, its reverse and its neighbours are not,
// and growing past the room made at Reset loses nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "graph/EdgeSet.h"

namespace {

TEST(EdgeSetTest, HoldsExactlyTheEdgesAddedThroughGrowthAndReset) {
    CEdgeSet edges;
    edges.Reset(1);
    std::vector<std::pair<std::size_t, std::size_t>> added;
    // Many edges from one node and into one node, as switches and exits give them.
    for (std::size_t node = 1; node <= 300; ++node) {
        added.emplace_back(0, node);
        added.emplace_back(node, 301);
    }
    added.emplace_back(0xFFFFFFFEu, 0);
    for (const auto& [from, to] : added) {
        ASSERT_FALSE(edges.Holds(from, to)) << from << " -> " << to;
        edges.Add(from, to);
    }
    for (const auto& [from, to] : added) {
        EXPECT_TRUE(edges.Holds(from, to)) << from << " -> " << to;
    }
    const std::vector<std::pair<std::size_t, std::size_t>> absent = {
        {1, 0}, {301, 1}, {0, 0}, {0, 302}, {0, 0xFFFFFFFEu}, {1, 1}};
    for (const auto& [from, to] : absent) {
        EXPECT_FALSE(edges.Holds(from, to)) << from << " -> " << to;
    }
    edges.Reset(4);
    EXPECT_FALSE(edges.Holds(0, 1));
}

}  // namespace
