// The linkers' answers from tables and caches, so that no question walks the list:
// construct ends from CNodeIndex, edges from the children or a flat hash table, and the links
// already made, kept while no `indo` they read has been cleared since.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/Node.h"
#include "analysis/WordSearcher.h"
#include "graph/EdgeSet.h"
#include "graph/LatestChange.h"
#include "graph/NodeIndex.h"
#include "graph/PendingIndo.h"

class CLinkIndex final {
public:
    explicit CLinkIndex(NodeList& nodes) : m_nodes(nodes) {}

    // Indexes the list as it is; the linkers may then ask.
    void Reset(CWordSearcher& searcher);

    // Positions; the number of nodes stands for the end of the list.
    std::size_t NextCaseStart(std::size_t node) const { return m_index.NextCaseStart(node); }
    std::size_t NextLoopEnd(std::size_t node) const { return m_index.NextLoopEnd(node); }
    std::size_t NextBelow(std::size_t node, std::int32_t level) const {
        return m_index.NextBelow(node, level);
    }
    unsigned LabelLetters(std::size_t node) const { return m_index.LabelLetters(node); }

    // A node with few children is asked directly; one with many, through the table,
    // which holds every edge of such nodes.
    bool HasEdge(std::size_t from, std::size_t to) const {
        const std::vector<Node*>& children = m_nodes[from].children;
        if (children.size() <= kScannedChildren) {
            return std::find(children.begin(), children.end(), &m_nodes[to]) != children.end();
        }
        return m_edges.Holds(from, to);
    }
    // Call once the edge is among the children of `from`.
    void EdgeAdded(std::size_t from, std::size_t to);

    // The node's `indo`, noted as read by every link in progress.
    std::int32_t ReadIndo(std::size_t node) {
        m_lastIndoRead = std::max(m_lastIndoRead, node);
        return m_nodes[node].indo;
    }
    // Sets `indo` to 0 on every node from `first` up to, not including, `stop`.
    void ClearIndo(std::size_t first, std::size_t stop);

    // Linking a node adds edges and finds its resume node from node fields of which only
    // `indo` changes during the build; the link reads `indo` of nodes from itself up to
    // some later one. While no `indo` in that range has been cleared, linking the node
    // again would only repeat the edges it added: Recall gives the resume node instead.
    struct Link {
        std::size_t outerLastRead;
        std::uint32_t time;
    };
    bool Recall(std::size_t node, std::size_t& resume);
    Link StartLink(std::size_t node);
    void FinishLink(const Link& link, std::size_t node, std::size_t resume);

private:
    static constexpr std::size_t kScannedChildren = 8;
    // Puts every edge of `from` into the table.
    void TableEdgesOf(std::size_t from);

    // A node's link in 16 bytes, positions in 32 bits (see CLatestChange): the table has
    // an entry for every node.
    struct Linked {
        std::uint32_t time = 0;      // m_indoCleared.Now() when it was linked
        std::uint32_t lastRead = 0;  // the furthest position whose `indo` it read
        std::uint32_t resume = 0;
        bool known = false;
    };

    NodeList& m_nodes;
    CNodeIndex m_index;
    // Every edge of the nodes with more than kScannedChildren children, so that their
    // children are not searched.
    CEdgeSet m_edges;
    std::vector<Linked> m_linked;
    CLatestChange m_indoCleared;
    CPendingIndo m_pendingIndo;
    std::size_t m_lastIndoRead = 0;
};
