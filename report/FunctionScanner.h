// Finding every function definition in the text of a C or C++ file, without a compiler:
// its name, its lines, and the figures that its tokens give (ccn, nloc, params, depth).
//
// Lambdas and local classes are part of the function they stand in. Comments, literals
// and the #if branches that CleanSource drops are not looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/Metric.h"

namespace report {

struct FoundFunction {
    std::string name;          // qualified by its namespaces and classes: "ns::CClass::Run"
    std::uint32_t start = 0;   // first line: template header and return type included
    std::uint32_t line = 0;    // the line of its name
    std::uint32_t column = 0;  // the column of its name
    std::uint32_t end = 0;     // the line of its closing brace
    // Its lines' bytes in the text, line ends included: lines `start` to `end` run from
    // `textBegin` up to `textEnd`.
    std::size_t textBegin = 0;
    std::size_t textEnd = 0;
    // All but ccm, which the analysis gives (FunctionValue).
    Figures figures{};
    MetricSet ignored = 0;  // the metrics a "quillmoss: ignore" comment keeps out of warnings
};

struct ScanResult {
    std::vector<FoundFunction> functions;  // in the order of the text; no two overlap
    std::string problem;  // why the text could not be scanned: then no functions are given
};

ScanResult ScanFunctions(std::string_view text);

}  // namespace report
