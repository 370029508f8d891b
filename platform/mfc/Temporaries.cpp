/*
 * Keeps the clearing function of each temporary map in one process-wide list and runs them all
 * when the temporary wrappers are to go.
 */
#include "platform/mfc/Temporaries.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

std::vector<std::function<void()>>& Maps() {
    static std::vector<std::function<void()>> maps;
    return maps;
}

}  // namespace

void AddTemporaryMap(std::function<void()> clear) {
    Maps().push_back(std::move(clear));
}

void DeleteTemporaries() {
    for (const std::function<void()>& clear : Maps()) {
        clear();
    }
}

}  // namespace platform
