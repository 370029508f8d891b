// Counting line feeds, which sizes every list of lines before it is filled.
#pragma once

#include <cstddef>
#include <string_view>

// The number of '\n' bytes in `text`.
std::size_t CountLineEnds(std::string_view text);
