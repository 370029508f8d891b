// The edges added so far, as one flat table: a build asks for every edge it adds whether
// it is there already, and a node-based hash set spent more on allocating and rehashing
// than on the build's own rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CEdgeSet {
public:
    // Empties the set and makes room for about `expected` edges without growing.
    void Reset(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < 2 * expected) {
            capacity *= 2;
        }
        m_slots.assign(capacity, kEmpty);
        m_count = 0;
    }

    bool Holds(std::size_t from, std::size_t to) const {
        const std::uint64_t key = Key(from, to);
        for (std::size_t slot = Home(key);; slot = (slot + 1) & Mask()) {
            if (m_slots[slot] == key) {
                return true;
            }
            if (m_slots[slot] == kEmpty) {
                return false;
            }
        }
    }

    // Adds an edge that the set does not hold.
    void Add(std::size_t from, std::size_t to) {
        if (2 * (m_count + 1) > m_slots.size()) {
            Grow();
        }
        Place(Key(from, to));
        ++m_count;
    }

private:
    // No edge has this key: positions stay below 2^32 - 1.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    static std::uint64_t Key(std::size_t from, std::size_t to) {
        return static_cast<std::uint64_t>(from) << 32 | static_cast<std::uint64_t>(to);
    }
    std::size_t Mask() const { return m_slots.size() - 1; }
    // Fibonacci hashing: the key's high bits after one multiplication pick the slot.
    std::size_t Home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & Mask();
    }
    void Place(std::uint64_t key) {
        std::size_t slot = Home(key);
        while (m_slots[slot] != kEmpty) {
            slot = (slot + 1) & Mask();
        }
        m_slots[slot] = key;
    }
    void Grow() {
        std::vector<std::uint64_t> old(m_slots.size() * 2, kEmpty);
        old.swap(m_slots);
        for (const std::uint64_t key : old) {
            if (key != kEmpty) {
                Place(key);
            }
        }
    }

    std::vector<std::uint64_t> m_slots = std::vector<std::uint64_t>(16, kEmpty);
    std::size_t m_count = 0;
};
