// The programs an add-in started in the studio's process (the renderer that its analysis
// run starts and does not wait for). The studio waits for them before it unloads the
// add-in, whose code watches them.
#pragma once

#include <chrono>
#include <cstddef>

namespace studio {

// The child processes of this process that have not been reaped yet.
std::size_t CountChildren();

// Waits until no child is left or `bound` has passed; true when none is left.
bool WaitForChildren(std::chrono::milliseconds bound);

}  // namespace studio
