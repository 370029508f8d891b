// The number of weakly connected components of the flow graph: the P of E − N + 2P.
#pragma once

#include <cstddef>

#include "analysis/Node.h"

// Nodes joined by an edge in either direction belong to one component; a node without
// edges is a component of its own. Every child must be a node of `nodes`. Linear in
// nodes and edges, without recursion.
std::size_t CountComponents(const NodeList& nodes);
