// The one process-wide node list.
#include <gtest/gtest.h>

#include "analysis/Node.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::MakeNode;
using NodeListTest = fixtures::CNodeListTest;

TEST_F(NodeListTest, GetReturnsTheSameListUntilReleased) {
    NodeList* first = GetNodeList();
    first->push_back(MakeNode({.label = "}"}));
    EXPECT_EQ(first, GetNodeList());
    ReleaseNodeList();
    ReleaseNodeList();  // nothing left to release: harmless
    EXPECT_TRUE(GetNodeList()->empty());
}

}  // namespace
