// How the command's runs use the C library's heap.
#pragma once

namespace cli {

// Keeps blocks of up to a few megabytes on the heap, and the heap's freed top with it.
// Above the library's usual threshold (128 KiB) each such block is mapped anew and
// unmapped when freed: a page fault for every page it touches, and a flush of the address
// cache of every core the process ran on; and a freed top of more than 128 KiB goes back
// to the system. Kept, a later block reuses the pages of one freed before it.
void KeepBlocksOnHeap();

}  // namespace cli
