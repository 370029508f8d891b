// Seeing the pictures through: waiting, bounded, for the dot the run started.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/Shell.h"

namespace cli {

// Waits for the renderer of `launch`, which draws `pictures`, until `deadline`, telling
// the user on standard error when it takes a while; `bound` is the whole wait that the
// user allowed, for the message when it is up. Leaves each picture whole or removes it:
// when dot was not started, failed, ran out of time (then its process group is killed),
// or left something that is not a whole picture of its kind (PictureCheck.h). Says so
// in one line on standard error per picture.
void FinishPictures(const std::optional<platform::ShellLaunch>& launch,
                    std::chrono::steady_clock::time_point deadline, std::chrono::seconds bound,
                    const std::vector<std::filesystem::path>& pictures);

}  // namespace cli
