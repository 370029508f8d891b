// What every analysis must leave behind, checked by the fuzz targets after each input.
// A violation traps, so libFuzzer keeps the input as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Node.h"

namespace fuzz {

inline void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Successors of every node as list positions, in the order of `children`.
using Graph = std::vector<std::vector<std::int32_t>>;

// The list as the parser leaves it: no children, `number` 0, the "}" node at level 0 last.
void CheckParsedList(const NodeList& nodes);
// The list as the builder leaves it: every child is a node of this list, other than the
// node itself and listed once; `number` is the position. Returns the graph.
Graph CheckLinkedList(const NodeList& nodes);

// The graph that DOT text as CFileGenerator writes it describes: "digraph G", "{", for
// node n (0, 1, ...) the line "\tn" followed by one line "\tn ->m" per child m, "}".
// Traps on any other text, and on edges that leave the graph, loop or repeat.
Graph ReadDot(const std::string& text);

// Edges − nodes + 2 × weakly connected components (one at least), for a graph that
// ReadDot or CheckLinkedList returned. Traps when that is below 1.
std::int64_t ComplexityOf(const Graph& graph);

// The lines of a node or tree dump that hold `key`: after the indent that
// CGraphPreparator writes (the level in decimal, then tabs), the line starts with it.
std::size_t CountDumpLines(const std::string& dump, std::string_view key);

}  // namespace fuzz
