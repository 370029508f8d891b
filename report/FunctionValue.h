// The analysis's own value of one function's text: what `quillmoss` prints for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "analysis/Node.h"

namespace report {

// Runs a walk of the parser or the graph builder, which recurse once per level of
// nesting, with the stack that `text` needs; the plain call suffices for text that
// nests no deeper than the caller's stack allows.
using StackRunner = std::function<void(std::string_view text, const std::function<void()>& walk)>;

// Handed the built node list and the value, while the list still lives.
using BuiltGraphSink = std::function<void(const NodeList& nodes, std::int32_t value)>;

// Parses `text` and builds its graph on the calling thread's node list, which is released
// again; `built`, when set, sees the list before that. Throws what the parser and builder
// throw (std::bad_alloc).
std::int32_t FunctionValue(std::string_view text, const StackRunner& runWithStack,
                           const BuiltGraphSink& built = {});

}  // namespace report
