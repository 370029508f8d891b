/*
 * Remembers the outcome of linking each node and decides when that outcome still holds. StartLink
 * and FinishLink bracket a link and may nest; between them, reads push m_lastIndoRead forward,
 * while ClearIndo records the changes that make Recall refuse. Reset must precede all of this.
 */
#include "graph/LinkIndex.h"

void CLinkIndex::Reset(CWordSearcher& searcher) {
    // Only switches with many cases put their edges there; the table grows as needed.
    m_edges.Reset(64);
    for (std::size_t from = 0; from < m_nodes.size(); ++from) {
        if (m_nodes[from].children.size() > kScannedChildren) {
            TableEdgesOf(from);
        }
    }
    m_linked.assign(m_nodes.size(), Linked{});
    m_indoCleared.Reset(m_nodes.size());
    m_pendingIndo.Reset(m_nodes);
    m_index.Reset(m_nodes, searcher);
    m_lastIndoRead = 0;
}

// With the limit at 8, the ninth edge tables all nine, itself included; the tenth onwards go in
// singly.
void CLinkIndex::EdgeAdded(std::size_t from, std::size_t to) {
    const std::size_t children = m_nodes[from].children.size();
    if (children == kScannedChildren + 1) {
        TableEdgesOf(from);
    } else if (children > kScannedChildren + 1) {
        m_edges.Add(from, to);
    }
}

void CLinkIndex::TableEdgesOf(std::size_t from) {
    for (const Node* child : m_nodes[from].children) {
        m_edges.Add(from, static_cast<std::size_t>(child - m_nodes.data()));
    }
}

void CLinkIndex::ClearIndo(std::size_t first, std::size_t stop) {
    // Nodes already at 0 are skipped, so they record no change and void no remembered link.
    for (std::size_t node = m_pendingIndo.NextFrom(first); node < stop;
         node = m_pendingIndo.NextFrom(node + 1)) {
        m_nodes[node].indo = 0;
        m_indoCleared.Change(node);
        m_pendingIndo.Cleared(node);
    }
}

bool CLinkIndex::Recall(std::size_t node, std::size_t& resume) {
    const Linked& linked = m_linked[node];
    // A link of node 5 that read up to 9 is voided by a later clear at 7, not at 12.
    if (!linked.known || m_indoCleared.LatestIn(node, linked.lastRead) > linked.time) {
        return false;
    }
    // The enclosing link depends on these reads too, so its range must widen as if the node were
    // linked again.
    m_lastIndoRead = std::max<std::size_t>(m_lastIndoRead, linked.lastRead);
    resume = linked.resume;
    return true;
}

CLinkIndex::Link CLinkIndex::StartLink(std::size_t node) {
    const Link link{m_lastIndoRead, m_indoCleared.Now()};
    // The inner link measures its own reach; FinishLink merges the outer one back.
    m_lastIndoRead = node;
    return link;
}

void CLinkIndex::FinishLink(const Link& link, std::size_t node, std::size_t resume) {
    // A link that cleared `indo` itself would not be repeated by linking again.
    if (m_indoCleared.Now() == link.time) {
        m_linked[node] = {link.time, static_cast<std::uint32_t>(m_lastIndoRead),
                          static_cast<std::uint32_t>(resume), true};
    }
    m_lastIndoRead = std::max(link.outerLastRead, m_lastIndoRead);
}
