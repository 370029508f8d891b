#include "analysis/LineEnds.h"

#include <algorithm>

#include "analysis/ByteBlock.h"

using blocks::ByteBlock;

std::size_t CountLineEnds(std::string_view text) {
    // Sixteen bytes at a time, each line feed adding one to its byte's lane, the lanes
    // summed before any can pass 255. A byte at a time cost more than the scans that follow.
    constexpr std::size_t kMostBlocks = 255;
    const char* at = text.data();
    const char* const end = at + text.size();
    std::size_t count = 0;
    while (static_cast<std::size_t>(end - at) >= sizeof(ByteBlock)) {
        const std::size_t blockCount =
            std::min(static_cast<std::size_t>(end - at) / sizeof(ByteBlock), kMostBlocks);
        ByteBlock lanes{};
        for (const char* const stop = at + blockCount * sizeof(ByteBlock); at < stop;
             at += sizeof(ByteBlock)) {
            // A comparison's byte is 0xFF where it holds: taking it away adds one.
            lanes -= blocks::LoadBlock(at) == blocks::Splat('\n');
        }
        count += blocks::SumOfBytes(lanes);
    }
    return count + static_cast<std::size_t>(std::count(at, end, '\n'));
}
