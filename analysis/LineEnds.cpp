#include "analysis/LineEnds.h"

#include <algorithm>
#include <cstdint>

#include "analysis/ByteBlock.h"

namespace {

using blocks::ByteBlock;

// The sum of the sixteen bytes of `lanes`.
std::size_t SumOfBytes(ByteBlock lanes) {
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFULL;
    constexpr std::uint64_t kPairs = 0x0001000100010001ULL;
    std::size_t sum = 0;
    for (const std::uint64_t half : blocks::Halves(lanes)) {
        // Bytes summed in pairs into four 16-bit lanes, those into the top lane.
        const std::uint64_t pairs = (half & kEvenBytes) + ((half >> 8U) & kEvenBytes);
        sum += static_cast<std::size_t>((pairs * kPairs) >> 48U);
    }
    return sum;
}

}  // namespace

std::size_t CountLineEnds(std::string_view text) {
    // Sixteen bytes at a time, each line feed adding one to its byte's lane, the lanes
    // summed before any can pass 255. A byte at a time cost more than the scans that follow.
    constexpr std::size_t kMostBlocks = 255;
    const char* at = text.data();
    const char* const end = at + text.size();
    std::size_t count = 0;
    while (static_cast<std::size_t>(end - at) >= sizeof(ByteBlock)) {
        const std::size_t blocks =
            std::min(static_cast<std::size_t>(end - at) / sizeof(ByteBlock), kMostBlocks);
        ByteBlock lanes{};
        for (const char* const stop = at + blocks * sizeof(ByteBlock); at < stop;
             at += sizeof(ByteBlock)) {
            // A comparison's byte is 0xFF where it holds: taking it away adds one.
            lanes -= blocks::LoadBlock(at) == blocks::Splat('\n');
        }
        count += SumOfBytes(lanes);
    }
    return count + static_cast<std::size_t>(std::count(at, end, '\n'));
}
