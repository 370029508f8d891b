// The linkers on node lists the parser would not make: random levels, flags and do
// counts, so that the indexes and caches meet orders of fields no text leads to.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "graph/GraphBuilder.h"
#include "tests/reference/ReferenceLinker.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

// Draws each field on its own, so combinations arise that contradict each other, such as a node
// with iselse set and no if before it.
std::vector<Node> RandomList(std::mt19937& random) {
    const char* labels[] = {"if (a)", "while (a)", "switch (a)", "{...}", "} while (a);", "x;"};
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<Node> nodes;
    const int count = pick(1, 12);
    for (int i = 0; i < count; ++i) {
        Node node;
        node.label = labels[pick(0, 5)];
        node.level = pick(0, 3);
        node.haselse = pick(0, 3) == 0;
        node.iselse = pick(0, 3) == 0;
        node.inelse = pick(0, 3) == 0 ? 1 : 0;
        node.inwhile = pick(0, 3) == 0 ? 1 : 0;
        node.inif = pick(0, 3) == 0 ? 1 : 0;
        // Zero in two cases out of three, else 1 or 2, so that several nodes may share pending
        // counts.
        node.indo = pick(0, 2) == 0 ? pick(1, 2) : 0;
        node.casenum = pick(0, 3) == 0 ? pick(1, 2) : 0;
        node.incase = pick(0, 3) == 0;
        nodes.push_back(node);
    }
    // Each list ends in a closing node with its other fields at their defaults, which makes 2 to
    // 13 nodes in all.
    Node last;
    last.label = "}";
    nodes.push_back(last);
    return nodes;
}

TEST(RandomListsDifferentialTest, SameEdgesAsTheScans) {
    std::mt19937 random(20261223);
    for (int list = 0; list < 20000; ++list) {
        const std::vector<Node> nodes = RandomList(random);
        fixtures::SetNodeList(nodes);
        { CFlowLinker<reference::CScannedLinks>(*GetNodeList()).Link(); }
        const fixtures::Children want = fixtures::ChildPositions(*GetNodeList());
        // The list is set again from the untouched copy, because linking adds children and can
        // clear indo.
        fixtures::SetNodeList(nodes);
        { CFlowLinker<CLinkIndex>(*GetNodeList()).Link(); }
        const fixtures::Children got = fixtures::ChildPositions(*GetNodeList());
        // Children are compared as positions, since pointers into two separate lists could not
        // match. The nodes are printed before the ASSERT ends the test.
        if (want != got) {
            for (const Node& node : nodes) {
                ADD_FAILURE() << fixtures::DescribeNode(node);
            }
            ASSERT_EQ(want, got) << "list " << list;
        }
    }
    ReleaseNodeList();
}

}  // namespace
