#include "cli/LayoutWarning.h"

namespace cli {

std::string LayoutWarning(const GraphShape& shape, bool fastLayout) {
    if (fastLayout || shape.depth < kSlowLayoutDepth) {
        return "";
    }
    return "the graph is nested " + std::to_string(shape.depth) + " levels deep (" +
           std::to_string(shape.nodes) +
           " nodes): dot may take minutes to draw it; --fast-layout draws it sooner, "
           "--no-picture skips it, --wait SECONDS bounds the wait";
}

}  // namespace cli
