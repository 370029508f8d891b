/*
 * Turns a typed FIRST-LAST into line numbers and cuts those lines out of a text. ParseLineRange
 * does not judge a zero or the order, so CheckLineRange has to pass before SelectLines walks the
 * text. The result of SelectLines is a view into the caller's text, which must outlive it.
 */
#include "cli/LineSelection.h"

#include <algorithm>

#include "cli/WholeNumber.h"

namespace cli {

std::optional<LineRange> ParseLineRange(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> first =
        ParseWholeNumber<std::uint64_t>(text.substr(0, dash));
    const std::optional<std::uint64_t> last =
        ParseWholeNumber<std::uint64_t>(text.substr(dash + 1));
    if (!first || !last) {
        return std::nullopt;
    }
    return LineRange{*first, *last};
}

std::string CheckLineRange(const LineRange& range) {
    if (range.first == 0) {
        return "lines are numbered from 1";
    }
    if (range.last < range.first) {
        return "the range ends before it starts";
    }
    return "";
}

std::uint64_t CountLines(std::string_view text) {
    const auto ends = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
    // "a\nb" has one LF and an unended last line, so 2; "a\n" gives 1 and an empty text 0.
    const bool unendedLast = !text.empty() && text.back() != '\n';
    return ends + (unendedLast ? 1 : 0);
}

std::optional<std::string_view> SelectLines(std::string_view text, const LineRange& range) {
    // Walks line ends so that no line count beyond `range.last` is ever needed.
    std::size_t begin = 0;
    std::uint64_t line = 1;
    for (; line < range.first; ++line) {
        const std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        begin = end + 1;
    }
    if (begin == text.size()) {
        return std::nullopt;
    }
    std::size_t end = begin;
    for (; line <= range.last; ++line) {
        if (end == text.size()) {
            return std::nullopt;
        }
        const std::size_t lineEnd = text.find('\n', end);
        end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    }
    return text.substr(begin, end - begin);
}

}  // namespace cli
