// The analysis run: one function's text in, its complexity value out, and the files
// nodes.txt, tree.txt, output.dot and (through the renderer) graph.png left behind.
#pragma once

#include <cstdint>
#include <functional>

// Runs the whole analysis of `sourceText` (`length` bytes, at least 1):
// parse, node dump, flow graph and value, tree dump, DOT file, renderer start.
// Then calls `showValue` once with the value and returns after it has returned.
// The renderer is started, not waited for. The node list is released before this
// returns, on every path.
void RunAnalysis(const char* sourceText, std::int32_t length,
                 const std::function<void(std::int32_t)>& showValue);
