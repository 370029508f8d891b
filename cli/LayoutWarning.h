// The warning before dot starts on a graph it will take minutes to place.
#pragma once

#include <string>

#include "host/Commands.h"

namespace cli {

// dot's horizontal placement grows steeply with nesting, not with size: 2 s at 80
// levels, 21 s at 100, beyond two minutes at 130; 2,600 nodes side by side take 2 s.
constexpr int kSlowLayoutDepth = 100;

// The one line to print before dot starts, or empty when the graph is drawn quickly or
// the quicker placement was asked for.
std::string LayoutWarning(const GraphShape& shape, bool fastLayout);

}  // namespace cli
