#include "host/WalkStack.h"

#include "analysis/LineEnds.h"

namespace {

// Covers a level of both walks, sanitizer builds included (measured there: about
// 1.6 KiB per line for a chain of one-line ifs). Only what a walk touches is used.
constexpr std::size_t kStackPerLine = std::size_t{16} * 1024;
constexpr std::size_t kBaseStack = std::size_t{1024} * 1024;

}  // namespace

std::size_t WalkStackForLines(std::size_t lines) {
    return kBaseStack + lines * kStackPerLine;
}

std::size_t WalkStackFor(std::string_view text) {
    return WalkStackForLines(CountLineEnds(text) + 1);
}
