// When a field of the nodes in a range of positions last changed: a segment tree of the
// latest change time per position. Times are counted in 32 bits, half the room of the tree,
// which a build fills with each node changed at most once: there are fewer nodes than the
// 2^31 bytes a text may have.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class CLatestChange {
public:
    void Reset(std::size_t positions) {
        m_leaves = 1;
        while (m_leaves < positions) {
            m_leaves *= 2;
        }
        m_latest.assign(2 * m_leaves, 0U);
        m_now = 0;
    }

    // Records a change at `position`, later than any before.
    void Change(std::size_t position) {
        ++m_now;
        for (std::size_t node = m_leaves + position; node > 0; node /= 2) {
            m_latest[node] = m_now;
        }
    }

    // The time of the latest change at a position from `first` to `last`, both included;
    // 0 when there was none.
    std::uint32_t LatestIn(std::size_t first, std::size_t last) const {
        std::uint32_t latest = 0;
        for (std::size_t low = m_leaves + first, high = m_leaves + last + 1; low < high;
             low /= 2, high /= 2) {
            if (low % 2 == 1) {
                latest = std::max(latest, m_latest[low++]);
            }
            if (high % 2 == 1) {
                latest = std::max(latest, m_latest[--high]);
            }
        }
        return latest;
    }

    // The time of the latest change anywhere.
    std::uint32_t Now() const { return m_now; }

private:
    std::size_t m_leaves = 1;
    std::vector<std::uint32_t> m_latest;
    std::uint32_t m_now = 0;
};
