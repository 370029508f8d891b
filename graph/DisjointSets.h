// Sets of positions 0 .. count − 1 that are joined pair by pair: union by size with path
// halving, so a join costs almost constant time and no walk recurses.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class CDisjointSets {
public:
    // Every position starts in a set of its own.
    explicit CDisjointSets(std::size_t count) : m_parent(count), m_size(count, 1), m_sets(count) {
        for (std::size_t position = 0; position < count; ++position) {
            m_parent[position] = position;
        }
    }

    // Merges the sets that hold `first` and `second`; both must be below the count.
    void Join(std::size_t first, std::size_t second) {
        first = Root(first);
        second = Root(second);
        if (first == second) {
            return;
        }
        if (m_size[first] < m_size[second]) {
            std::swap(first, second);
        }
        m_parent[second] = first;
        m_size[first] += m_size[second];
        --m_sets;
    }

    // How many sets there are now.
    std::size_t Sets() const { return m_sets; }

private:
    std::size_t Root(std::size_t position) {
        while (m_parent[position] != position) {
            m_parent[position] = m_parent[m_parent[position]];
            position = m_parent[position];
        }
        return position;
    }

    std::vector<std::size_t> m_parent;
    std::vector<std::size_t> m_size;
    std::size_t m_sets;
};
