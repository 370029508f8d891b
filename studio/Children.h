// The programs an add-in started in the studio's process (the renderer that its analysis
// run starts and does not wait for). The studio waits for them before it unloads the
// add-in, whose code watches them.
#pragma once

#include <chrono>
#include <cstddef>

namespace studio {

// The child processes of this process that have not been reaped yet.
std::size_t CountChildren();
// The threads of this process that have not ended.
std::size_t CountThreads();

// Waits until no child is left and at most `threads` threads run (the add-in's code
// watches each child from a thread of its own, which ends soon after the child), or
// until `bound` has passed; true when that came.
bool WaitForChildren(std::size_t threads, std::chrono::milliseconds bound);

}  // namespace studio
