// The code of a C or C++ file with all that is not code blanked out, so that finding
// functions only has to look at tokens.
//
// Comments, the contents of string and character literals (raw strings included),
// preprocessor directives and the branches of #if groups that are not taken become spaces;
// line ends stay where they are, so every byte keeps its line and column. Of each #if,
// #ifdef or #ifndef group only one branch is kept: the first, or the one after a literal
// `#if 0`, so that braces balance the way a reader of the first branch sees them.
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

struct CleanedSource {
    std::string code;  // as long as the text; what is not code is blanked
    // Per line (index 0 is line 1): whether it holds anything but blanks and comments.
    std::vector<bool> hasCode;
    std::vector<IgnoreMark> ignores;
    std::string
        problem;  // why the text cannot be scanned ("a comment that never ends ..."), or empty
};

CleanedSource CleanSource(std::string_view text);

}  // namespace report
