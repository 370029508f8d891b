#include "graph/NodeIndex.h"

#include <functional>

namespace {

// For every node, the first later node whose level stands in `relation` to its own,
// found with one pass over a stack of nodes still waiting for theirs.
std::vector<std::size_t> NextByLevel(const NodeList& nodes,
                                     const std::function<bool(int, int)>& relation) {
    std::vector<std::size_t> next(nodes.size(), nodes.size());
    std::vector<std::size_t> waiting;
    for (std::size_t node = 0; node < nodes.size(); ++node) {
        while (!waiting.empty() && relation(nodes[node].level, nodes[waiting.back()].level)) {
            next[waiting.back()] = node;
            waiting.pop_back();
        }
        waiting.push_back(node);
    }
    return next;
}

// For every node, the first node at or after it that `holds`.
template <typename Test>
std::vector<std::size_t> NextHolding(const NodeList& nodes, Test holds) {
    std::vector<std::size_t> next(nodes.size() + 1, nodes.size());
    for (std::size_t node = nodes.size(); node-- > 0;) {
        next[node] = holds(nodes[node]) ? node : next[node + 1];
    }
    return next;
}

}  // namespace

void CNodeIndex::Reset(const NodeList& nodes, CWordSearcher& searcher) {
    m_notDeeper = NextByLevel(nodes, std::less_equal<int>());
    m_shallower = NextByLevel(nodes, std::less<int>());
    m_caseStart = NextHolding(nodes, [](const Node& node) { return node.incase; });
    m_loopEnd = NextHolding(nodes, [&](const Node& node) {
        return searcher.Search(node.label, "while") || searcher.Search(node.label, ";");
    });
}
