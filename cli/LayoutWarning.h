// The warning before dot starts on a graph it will take minutes to place.
#pragma once

#include <string>

#include "host/Commands.h"

namespace cli {

// dot's placement grows steeply with nesting, and with size: braced ifs nested 80 levels
// deep take 2 s, 100 levels 21 s, 130 levels beyond two minutes; braced ifs in a row take
// 4.5 s for 4,000 nodes, 19 s for 7,000 and 108 s for 10,000.
constexpr int kSlowLayoutDepth = 100;
constexpr int kSlowLayoutNodes = 8000;

// The one line to print before dot starts, or empty when the graph is drawn quickly or
// the quicker placement was asked for.
std::string LayoutWarning(const GraphShape& shape, bool fastLayout);

}  // namespace cli
