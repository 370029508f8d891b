// A folder that a run replaced, removed by a process of its own: an earlier html report
// holds thousands of files, whose removal would take tens of milliseconds of the user's
// wait after the new one is already in place.
#pragma once

#include <filesystem>

namespace platform {

// Removes `folder`, a folder this process named itself, and all it holds, in a grandchild
// that runs on after this process has moved on (RunInGrandchild). It descends through
// subfolders on the folder's own file system only, never through a symbolic link, and
// removes the folder's name only while the name still leads to it, so that nothing else is
// touched. The folder is locked while it is removed (IsBeingRemoved). False when the
// grandchild could not be started: then nothing was removed.
bool RemoveFolderOffThePath(const std::filesystem::path& folder);

// Whether a grandchild is removing `folder` now.
bool IsBeingRemoved(const std::filesystem::path& folder);

}  // namespace platform
