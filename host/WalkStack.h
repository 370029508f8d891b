// The stack the parser and the graph builder need: both recurse once per level of
// nesting, and a text of n lines nests at most n deep.
#pragma once

#include <cstddef>
#include <string_view>

// For a text of `lines` lines.
std::size_t WalkStackForLines(std::size_t lines);
// For `text`, whose lines end at line feeds.
std::size_t WalkStackFor(std::string_view text);
