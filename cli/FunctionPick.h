// Picking one function out of a whole file for the usual analysis: by its name
// (`--function`) or by a line it holds (`--line`), as the report's scanner finds them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/LineSelection.h"

namespace cli {

struct FunctionPick {
    LineRange lines;    // the function's first to last line
    std::string name;   // its qualified name
    std::string error;  // why none was picked ("'Run' names 2 functions ..."); empty on success
};

// `name` matches a function's qualified name, or its end after a `::` ("Run" and
// "CParser::Run" both match "ns::CParser::Run"); a whole match wins over ends. `input`
// names the text in messages.
FunctionPick PickFunctionNamed(std::string_view text, std::string_view name,
                               const std::string& input);

// The function whose lines hold `line`.
FunctionPick PickFunctionAt(std::string_view text, std::uint64_t line, const std::string& input);

}  // namespace cli
