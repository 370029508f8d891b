// Seeing the picture through: waiting, bounded, for the dot the run started.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/Shell.h"

namespace cli {

// Waits for the renderer of `launch` at most `bound`, telling the user on standard error
// when it takes a while. Leaves `picture` complete or removes it: when dot was not started,
// failed, or ran out of time (then it is killed). Says so in one line on standard error.
void FinishPicture(const std::optional<platform::ShellLaunch>& launch, std::chrono::seconds bound,
                   const std::filesystem::path& picture);

}  // namespace cli
