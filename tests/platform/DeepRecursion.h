// A recursion whose every level costs stack, for the tests of large stacks.
#pragma once

#include <cstddef>

namespace platform_test {

// Descends `depth` levels and counts the frames whose buffer survived the calls below it:
// each frame keeps its buffer live across the call, so the depth really costs stack.
inline std::size_t Descend(std::size_t depth) {
    volatile char buffer[256];
    buffer[0] = static_cast<char>(depth);
    if (depth == 0) {
        return 0;
    }
    const std::size_t below = Descend(depth - 1);
    return below + (buffer[0] == static_cast<char>(depth) ? 1 : 0);
}

}  // namespace platform_test
