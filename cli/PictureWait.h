// Seeing the picture through: waiting, bounded, for the dot the run started.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/Shell.h"

namespace cli {

// Waits for the renderer of `launch` at most `bound`, telling the user on standard error
// when it takes a while. Leaves `picture` a whole PNG picture or removes it: when dot was
// not started, failed, ran out of time (then its process group is killed), or left
// something that is not a whole PNG. Says so in one line on standard error. Then takes
// `picture` off the list of what a fatal signal removes (RemoveOnFatalSignal), as it is
// no longer partial.
void FinishPicture(const std::optional<platform::ShellLaunch>& launch, std::chrono::seconds bound,
                   const std::filesystem::path& picture);

}  // namespace cli
