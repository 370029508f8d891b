// The code of a C or C++ file with all that is not code blanked out, so that finding
// functions only has to look at tokens.
//
// Comments, the contents of string and character literals (raw strings included),
// preprocessor directives and the branches of #if groups that are not taken become spaces;
// line ends and the code's own blanks stay where they are, so every byte keeps its line and
// column. Of each #if, #ifdef or #ifndef group only one branch is kept (BranchChoice), so
// that braces balance the way a reader of that branch sees them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/Metric.h"

namespace report {

// A comment that keeps `metrics` of the function it stands in or above out of the
// warnings: "quillmoss: ignore" (all of them) or "quillmoss: ignore ccn, nloc".
struct IgnoreMark {
    std::uint32_t line = 0;
    MetricSet metrics = kAllMetrics;
};

// A branch of an #if group that was dropped from text that is kept: a function may stand
// in each branch, so the scanner looks at this one on its own.
struct DroppedBranch {
    std::size_t begin = 0;   // the first byte after the directive's line
    std::size_t end = 0;     // the first byte of the directive that ends it
    std::uint32_t line = 0;  // the line of `begin`
};

struct CleanedSource {
    std::string code;  // as long as the text; what is not code is blanked
    // Per line (index 0 is line 1): 1 when it holds anything but blanks and comments, else
    // 0. A byte a line, which is cheaper to add and to count than a bit.
    std::vector<std::uint8_t> hasCode;
    std::vector<IgnoreMark> ignores;
    std::vector<DroppedBranch> dropped;  // in the order of the text; none holds another
    std::string
        problem;  // why the text cannot be scanned ("a comment that never ends ..."), or empty
};

// Which branch of each #if group is kept.
enum class BranchChoice : std::uint8_t {
    kFirst,  // the first, or the one after a literal `#if 0`
    // As kFirst, but a macro tested by #ifdef, #ifndef or #if [!]defined keeps the reading
    // its first test gave: `#ifndef SHARED ... #else struct s { #endif` then pairs with a
    // later `#ifdef SHARED }; #endif`.
    kConsistent,
};

CleanedSource CleanSource(std::string_view text, BranchChoice choice = BranchChoice::kFirst);

}  // namespace report
