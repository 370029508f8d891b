#include "graph/NodeIndex.h"

#include <algorithm>
#include <limits>

#include "analysis/WordLetters.h"

namespace {

// Sets `next`, for every position of `count`, to the first position at or after it that
// `holds`; the room it had is kept.
template <typename Test>
void FindNextHolding(std::size_t count, Test holds, std::vector<std::uint32_t>& next) {
    next.assign(count + 1, static_cast<std::uint32_t>(count));
    for (std::size_t node = count; node-- > 0;) {
        next[node] = holds(node) ? static_cast<std::uint32_t>(node) : next[node + 1];
    }
}

}  // namespace

void CNodeIndex::Reset(const NodeList& nodes, CWordSearcher& searcher) {
    m_letters.resize(nodes.size());
    for (std::size_t node = 0; node < nodes.size(); ++node) {
        m_letters[node] = static_cast<std::uint8_t>(word_letters::LettersOf(nodes[node].label));
    }
    FindNextHolding(
        nodes.size(), [&](std::size_t node) { return nodes[node].incase; }, m_caseStart);
    FindNextHolding(
        nodes.size(),
        [&](std::size_t node) {
            const unsigned holds = m_letters[node];
            const std::string& label = nodes[node].label;
            return ((holds & word_letters::kWhile) != 0 && searcher.Search(label, "while")) ||
                   ((holds & word_letters::kSemicolon) != 0 && searcher.Search(label, ";"));
        },
        m_loopEnd);
    ResetLevels(nodes);
}

void CNodeIndex::ResetLevels(const NodeList& nodes) {
    m_nodeCount = nodes.size();
    m_leaves = 1;
    while (m_leaves < m_nodeCount) {
        m_leaves *= 2;
    }
    m_lowest.assign(2 * m_leaves, std::numeric_limits<std::int32_t>::max());
    for (std::size_t node = 0; node < m_nodeCount; ++node) {
        m_lowest[m_leaves + node] = nodes[node].level;
    }
    for (std::size_t tree = m_leaves - 1; tree > 0; --tree) {
        m_lowest[tree] = std::min(m_lowest[2 * tree], m_lowest[2 * tree + 1]);
    }
}

std::size_t CNodeIndex::NextBelow(std::size_t node, std::int32_t level) const {
    if (node >= m_nodeCount) {
        return m_nodeCount;
    }
    // The answer is mostly a few nodes on: their levels are read in a row, and only a
    // farther one is left to the tree.
    constexpr std::size_t kNearNodes = 32;
    const std::size_t near = std::min(m_nodeCount, node + kNearNodes);
    for (std::size_t position = node; position < near; ++position) {
        if (m_lowest[m_leaves + position] < level) {
            return position;
        }
    }
    if (near == m_nodeCount) {
        return m_nodeCount;
    }
    return std::min(FirstBelow(1, 0, m_leaves - 1, near, level), m_nodeCount);
}

// Within the tree node covering positions [from, to]: the first position at or after
// `start` whose level is below `level`, or the number of nodes.
std::size_t CNodeIndex::FirstBelow(std::size_t tree, std::size_t from, std::size_t to,
                                   std::size_t start, std::int32_t level) const {
    if (to < start || m_lowest[tree] >= level) {
        return m_nodeCount;
    }
    if (from == to) {
        return from;
    }
    const std::size_t middle = from + (to - from) / 2;
    const std::size_t left = FirstBelow(2 * tree, from, middle, start, level);
    return left != m_nodeCount ? left : FirstBelow(2 * tree + 1, middle + 1, to, start, level);
}
