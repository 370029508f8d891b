#include "cli/HeapBlocks.h"

#include <malloc.h>

namespace cli {
namespace {

// Blocks kept on the heap up to this size, and free memory kept at the top of a heap up to
// this much.
constexpr int kHeapBlocksUpTo = 4 << 20;
constexpr int kHeapKeptFree = 64 << 20;

}  // namespace

void KeepBlocksOnHeap() {
    mallopt(M_MMAP_THRESHOLD, kHeapBlocksUpTo);
    mallopt(M_TRIM_THRESHOLD, kHeapKeptFree);
}

}  // namespace cli
