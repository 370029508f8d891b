// The labelled flow graph: the same nodes and edges as output.dot, drawn the way a
// reader would draw them, with each node's text and lines.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/Node.h"

// What the picture says beyond the nodes.
struct LabelledGraphInfo {
    std::string functionName;  // empty when not known
    std::int32_t value = 0;
    // The line, in the file shown beside the picture, of the analysed text's first line;
    // node lines are shifted by it so that links and tooltips name the file's lines.
    std::int32_t firstLine = 1;
};

// The DOT text of the labelled graph of `nodes` (a built node list). Node k is named
// "n<k>" and carries id="node<k>" (the SVG group's id), a tooltip with its lines and
// URL="#L<first line>", so that a page holding the SVG can link node and source.
std::string LabelledDot(const NodeList& nodes, const LabelledGraphInfo& info);
