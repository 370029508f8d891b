// The nodes whose `indo` has not been cleared yet, found in order without walking past
// the cleared ones again: each position points on towards the next pending one, and
// the pointers are shortened as they are followed. Positions are kept in 32 bits: there
// are fewer nodes than the 2^31 bytes a text may have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/Node.h"

class CPendingIndo {
public:
    void Reset(const NodeList& nodes) {
        m_next.resize(nodes.size() + 1);
        for (std::size_t position = 0; position < nodes.size(); ++position) {
            m_next[position] =
                static_cast<std::uint32_t>(nodes[position].indo != 0 ? position : position + 1);
        }
        m_next[nodes.size()] = static_cast<std::uint32_t>(nodes.size());
    }

    // The first position at or after `position` whose `indo` is not 0; the number of
    // nodes when there is none.
    std::size_t NextFrom(std::size_t position) {
        while (m_next[position] != position) {
            m_next[position] = m_next[m_next[position]];
            position = m_next[position];
        }
        return position;
    }

    // `position` no longer has an `indo` to clear.
    void Cleared(std::size_t position) {
        m_next[position] = static_cast<std::uint32_t>(position + 1);
    }

private:
    std::vector<std::uint32_t> m_next;
};
