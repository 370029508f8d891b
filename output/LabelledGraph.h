// The labelled flow graph: the same nodes and edges as output.dot, drawn the way a
// reader would draw them, with each node's text and lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/Node.h"

// What the picture says beyond the nodes.
struct LabelledGraphInfo {
    std::string functionName;  // empty when not known
    std::int32_t value = 0;
    // The line, in the file shown beside the picture, of the analysed text's first line;
    // node lines are shifted by it so that links and tooltips name the file's lines.
    std::int32_t firstLine = 1;
    // The analysed text, which the node lines count in: blocks show their lines of it and
    // the edges into switch branches their case labels. Empty: blocks read "{...}". It
    // must outlive the call.
    std::string_view text;
};

// The DOT text of the labelled graph of `nodes` (a built node list). Node k is named
// "n<k>" and carries id="node<k>" (the SVG group's id), a tooltip with its lines and
// URL="#L<first line>", so that a page holding the SVG can link node and source.
// Diamonds are if, while and switch headers, boxes blocks, rounded boxes the parts of do
// loops, a double circle the exit; an if's edges read true and false, a loop's back
// edges are dashed, a switch's edges carry their case labels. The graph's title holds
// the function's name, when known, and the value. All text is valid UTF-8.
std::string LabelledDot(const NodeList& nodes, const LabelledGraphInfo& info);
