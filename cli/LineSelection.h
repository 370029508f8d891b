// Lines of a text as a user selects them in an editor: 1-based, split at LF, each line
// keeping its own line end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

struct LineRange {
    std::uint64_t first = 1;
    std::uint64_t last = 1;
};

// "FIRST-LAST", both decimal; nothing when `text` is not of that form.
std::optional<LineRange> ParseLineRange(std::string_view text);

// Why `range` can select nothing in any text ("lines are numbered from 1"), or empty.
std::string CheckLineRange(const LineRange& range);

// A last line without a line end still counts.
std::uint64_t CountLines(std::string_view text);

// The bytes of lines `range.first`..`range.last`, or nothing when `text` has fewer lines.
// REQUIRES: CheckLineRange(range) is empty.
std::optional<std::string_view> SelectLines(std::string_view text, const LineRange& range);

}  // namespace cli
