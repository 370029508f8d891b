// The links CLinkIndex remembers: given back while no `indo` that the link read has been
// cleared since, made afresh after.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "analysis/Node.h"
#include "analysis/WordSearcher.h"
#include "graph/LinkIndex.h"

namespace {

class LinkIndexTest : public ::testing::Test {
protected:
    // Each node starts with `indo` at 1, so that a clear shows as a change to 0. Reset runs last,
    // once the nodes have the values the tests start from.
    LinkIndexTest() : m_nodes(5), m_index(m_nodes) {
        for (Node& node : m_nodes) {
            node.indo = 1;
        }
        m_index.Reset(m_searcher);
    }

    // Links `node`, reading the `indo` of `reads`, and remembers `resume`.
    void LinkReading(std::size_t node, const std::vector<std::size_t>& reads, std::size_t resume) {
        const CLinkIndex::Link link = m_index.StartLink(node);
        for (const std::size_t read : reads) {
            m_index.ReadIndo(read);
        }
        m_index.FinishLink(link, node, resume);
    }

    bool Remembers(std::size_t node, std::size_t resume) {
        std::size_t found = 0;
        return m_index.Recall(node, found) && found == resume;
    }

    // Declared before `m_index`, which is constructed from it: members are initialised in the
    // order of their declaration.
    NodeList m_nodes;
    CWordSearcher m_searcher;
    CLinkIndex m_index;
};

TEST_F(LinkIndexTest, ForgetsALinkWhoseReadIndoIsCleared) {
    LinkReading(0, {0, 2}, 3);
    EXPECT_TRUE(Remembers(0, 3));
    // The range is half-open: (2, 3) clears node 2 alone. That node is among the reads {0, 2}, so
    // the link is dropped.
    m_index.ClearIndo(2, 3);
    EXPECT_EQ(0, m_nodes[2].indo);
    EXPECT_FALSE(Remembers(0, 3));
}

TEST_F(LinkIndexTest, KeepsALinkWhenIndoBeyondItsReadsIsCleared) {
    LinkReading(0, {0, 2}, 3);
    // Clears nodes 3 and 4, both past the highest read, 2, so the link still holds.
    m_index.ClearIndo(3, 5);
    EXPECT_TRUE(Remembers(0, 3));
}

TEST_F(LinkIndexTest, ANestedLinkReadsForTheOuterOne) {
    // The outer link calls ReadIndo for nothing itself. Node 4 is read only by the link nested
    // between its start and its finish, so clearing 4 has to drop both.
    const CLinkIndex::Link outer = m_index.StartLink(0);
    LinkReading(1, {1, 4}, 2);
    m_index.FinishLink(outer, 0, 3);
    m_index.ClearIndo(4, 5);
    EXPECT_FALSE(Remembers(0, 3));
    EXPECT_FALSE(Remembers(1, 2));
}

TEST_F(LinkIndexTest, ALinkThatClearsIsNotRemembered) {
    const CLinkIndex::Link link = m_index.StartLink(1);
    // The clear falls between start and finish, and no read is recorded, so the clearing alone
    // must keep the link from being remembered.
    m_index.ClearIndo(1, 2);
    m_index.FinishLink(link, 1, 2);
    std::size_t resume = 0;
    EXPECT_FALSE(m_index.Recall(1, resume));
}

}  // namespace
