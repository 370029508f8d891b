// Where a construct ends, for the linkers: the next case start, loop end or node below a
// level, answered from tables made once per build. They depend only on fields the build
// never changes: levels, labels and case marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/Node.h"
#include "analysis/WordSearcher.h"

class CNodeIndex {
public:
    void Reset(const NodeList& nodes, CWordSearcher& searcher);

    // Positions; the number of nodes stands for the end of the list.
    // The first node at or after `node` that opens a case branch.
    std::size_t NextCaseStart(std::size_t node) const { return m_caseStart[node]; }
    // The first node at or after `node` whose label holds "while" or ";".
    std::size_t NextLoopEnd(std::size_t node) const { return m_loopEnd[node]; }
    // The first node at or after `node` whose level is below `level`.
    std::size_t NextBelow(std::size_t node, std::int32_t level) const;
    // What the node's label holds (word_letters::LettersOf), found once for every question.
    unsigned LabelLetters(std::size_t node) const { return m_letters[node]; }

private:
    void ResetLevels(const NodeList& nodes);
    std::size_t FirstBelow(std::size_t tree, std::size_t from, std::size_t to, std::size_t start,
                           std::int32_t level) const;

    // Positions in 32 bits: there are fewer nodes than the 2^31 bytes a text may have.
    std::vector<std::uint32_t> m_caseStart;
    std::vector<std::uint32_t> m_loopEnd;
    std::vector<std::uint8_t> m_letters;
    // A segment tree of the lowest level in each range of positions.
    std::size_t m_nodeCount = 0;
    std::size_t m_leaves = 1;
    std::vector<std::int32_t> m_lowest;
};
