/*
 * Turns a graph's depth and node count into one warning line, or into none.
 */
#include "cli/LayoutWarning.h"

namespace cli {

std::string LayoutWarning(const GraphShape& shape, bool fastLayout) {
    // --fast-layout lifts only the depth limit: 8,000 nodes warn with or without it.
    const bool deep = shape.depth >= kSlowLayoutDepth && !fastLayout;
    if (!deep && shape.nodes < kSlowLayoutNodes) {
        return "";
    }
    return "the graph has " + std::to_string(shape.nodes) + " nodes nested " +
           std::to_string(shape.depth) +
           " levels deep: dot may take minutes to draw it; --fast-layout draws deep nesting "
           "sooner, --no-picture skips the picture, --wait SECONDS bounds the wait";
}

}  // namespace cli
