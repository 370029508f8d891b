// The node list of each thread.
#include <gtest/gtest.h>

#include <thread>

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

// Workers of a report each run an analysis: one thread's list is never another's.
TEST_F(NodeListTest, EachThreadHasAListOfItsOwn) {
    GetNodeList()->push_back(MakeNode({.label = "}"}));
    std::size_t otherSize = 1;
    NodeList* other = nullptr;
    std::thread worker([&] {
        other = GetNodeList();
        otherSize = other->size();
        ReleaseNodeList();
    });
    worker.join();
    EXPECT_NE(other, GetNodeList());
    EXPECT_EQ(otherSize, 0U);
    EXPECT_EQ(GetNodeList()->size(), 1U);
}

}  // namespace
