// The rules every node list and flow graph keeps, whatever text they were made of: the
// tests check them after every parse and build, the fuzz targets after every input.
//
// Each check returns the first broken rule in words, or "" when every rule holds, so that
// a test can report it and a fuzz target trap on it. Nothing here recurses: the graphs of
// deeply nested functions have hundreds of thousands of nodes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Node.h"

namespace invariants {

// Successors of every node as list positions, in the order of `children`.
using Graph = std::vector<std::vector<std::int32_t>>;

// The positions of every node's children. A child that is no node of the list shows as
// -1: it is found by its address, so a stray pointer is reported, never followed.
Graph GraphOf(const NodeList& nodes);

// The graph that DOT text as CFileGenerator writes it describes: "digraph G", "{", for
// node n = 0, 1, ... the line "\tn" followed by one line "\tn ->m" per child m, "}".
// Nothing for any other text.
std::optional<Graph> ReadDot(std::string_view text);

// As the parser leaves a list: the final "}" node last, at level 0; no node below level
// 0; no children and `number` 0 everywhere.
std::string FindParseFault(const NodeList& nodes);
// As the builder leaves a list: `number` is the position, and the graph has the shape
// FindGraphFault asks for.
std::string FindLinkFault(const NodeList& nodes);
// FindLinkFault, and `value` is the graph's value as FindGraphFault asks for.
std::string FindBuildFault(const NodeList& nodes, std::int64_t value);
// Every child is a node of the graph, not the node itself and listed once; the last node,
// the function's end, has no children; `value` is E − N + 2, or, where that
// is below 1, E − N + 2P with P the number of weakly connected components; at least 1.
std::string FindGraphFault(const Graph& graph, std::int64_t value);

}  // namespace invariants
