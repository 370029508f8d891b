// The stack the parser and the graph builder get when a target calls them directly:
// sized as RunAnalysis sizes it, so a target overflows only where a run would.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace fuzz {

inline std::size_t StageStackFor(const std::string& text) {
    constexpr std::size_t kStackPerLine = 16 * 1024;
    constexpr std::size_t kBaseStack = 8 * 1024 * 1024;
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    return kBaseStack + lines * kStackPerLine;
}

}  // namespace fuzz
