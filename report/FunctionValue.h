// The analysis's own value of one function's text: what `quillmoss` prints for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "analysis/Node.h"

namespace report {

// Runs a walk of the parser or the graph builder, which recurse once per level of
// nesting, with the stack that `text` needs; the plain call suffices for text that
// nests no deeper than the caller's stack allows.
using StackRunner = std::function<void(std::string_view text, const std::function<void()>& walk)>;

// Handed the built node list and the value, while the list still lives.
using BuiltGraphSink = std::function<void(const NodeList& nodes, std::int32_t value)>;

// One worker's analysis of function after function: its parser, builder and node list
// keep the room they grew, which a new analysis of every function would allocate again
// (a seventh of the instructions of googletest's report went to that). Each value is what
// a new analysis gives. Not for use by two threads at once.
class CFunctionAnalysis {
public:
    // Allocates nothing: the parts are made at the first Value, where running out of
    // memory is told as that function's failure.
    CFunctionAnalysis();
    ~CFunctionAnalysis();
    CFunctionAnalysis(const CFunctionAnalysis&) = delete;
    CFunctionAnalysis& operator=(const CFunctionAnalysis&) = delete;

    // Parses `text`, builds its graph and gives its value; `built`, when set, is handed
    // the built node list. Throws what the parser and builder throw (std::bad_alloc).
    std::int32_t Value(std::string_view text, const StackRunner& runWithStack,
                       const BuiltGraphSink& built = {});

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace report
