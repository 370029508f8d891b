// Work that outlives the caller: a short-lived grandchild of this process, which frees
// what a run leaves behind after the run has moved on, not while the user waits.
#pragma once

#include <functional>
#include <vector>

namespace platform {

// Runs `work` in a grandchild that holds none of this process's descriptors but `kept`,
// once this process has closed its copies of them. `work` runs after a fork: it may make
// system calls on what it was given but must not allocate. Closes `kept` here in every
// case. False when no grandchild could be started: then `work` did not run.
bool RunInGrandchild(const std::vector<int>& kept, const std::function<void()>& work);

}  // namespace platform
