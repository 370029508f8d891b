#include "analysis/LineEnds.h"

#include <cstdint>
#include <cstring>

std::size_t CountLineEnds(std::string_view text) {
    // Eight bytes at a time: a byte of `x` is zero where the text has a line feed, and
    // exactly those bytes end up with their top bit set. A byte at a time cost more than
    // the scans that follow it.
    constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0AULL;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, text.data() + at, sizeof eight);
        const std::uint64_t x = eight ^ kLineFeeds;
        const std::uint64_t zeros = ~(((x & kLow7) + kLow7) | x | kLow7);
        // One bit at the bottom of each such byte, summed into the top byte.
        count += static_cast<std::size_t>(((zeros >> 7U) * kOnes) >> 56U);
    }
    for (; at < text.size(); ++at) {
        if (text[at] == '\n') {
            ++count;
        }
    }
    return count;
}
