/*
 * Quotes lines and switch labels out of a text through views into it, copying nothing until labels
 * are joined. The constructor cuts the text once; the other methods fetch lines by number through
 * Line, whose trimmed start lets LabelOf test for a keyword at position 0. CaseLabels climbs to
 * the first label of a run, then reads downwards.
 */
#include "output/SourceLines.h"

namespace {

bool IsIdentifierCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The character after the word must not continue an identifier, so "default:" matches and
// "default_value" does not.
bool StartsWithWord(std::string_view line, std::string_view word) {
    return line.substr(0, word.size()) == word &&
           (line.size() == word.size() || !IsIdentifierCharacter(line[word.size()]));
}

// The first colon that is not half of a "::".
std::size_t LabelColon(std::string_view line) {
    for (std::size_t index = 0; index < line.size(); ++index) {
        if (line[index] != ':') {
            continue;
        }
        if (index + 1 < line.size() && line[index + 1] == ':') {
            ++index;
            continue;
        }
        return index;
    }
    return std::string_view::npos;
}

std::string_view TrimEnd(std::string_view text) {
    const std::size_t last = text.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

CSourceLines::CSourceLines(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        m_lines.push_back(text.substr(0, end));
        // The line feed goes with its line, so "a\n" yields one line, not a second empty one.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

std::string_view CSourceLines::Line(std::int32_t number) const {
    if (number < 1 || static_cast<std::size_t>(number) > m_lines.size()) {
        return {};
    }
    std::string_view line = m_lines[static_cast<std::size_t>(number) - 1];
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

std::string_view CSourceLines::LabelOf(std::string_view line) {
    if (!StartsWithWord(line, "case") && !StartsWithWord(line, "default")) {
        return {};
    }
    const std::size_t colon = LabelColon(line);
    return colon == std::string_view::npos ? std::string_view() : TrimEnd(line.substr(0, colon));
}

bool CSourceLines::IsBareLabel(std::int32_t number) const {
    const std::string_view line = Line(number);
    const std::string_view label = LabelOf(line);
    if (label.empty()) {
        return false;
    }
    // The label is a prefix of the line, so its length is the offset of what follows it.
    const std::string_view rest = line.substr(label.size());
    const std::size_t colon = rest.find_first_not_of(" \t");
    return colon != std::string_view::npos && rest[colon] == ':' &&
           TrimEnd(rest.substr(colon + 1)).empty();
}

std::string CSourceLines::CaseLabels(std::int32_t first, std::int32_t top) const {
    std::int32_t line = first;
    while (line > top && LabelOf(Line(line)).empty()) {
        --line;
    }
    if (line <= top) {
        return "";
    }
    while (line - 1 > top && IsBareLabel(line - 1)) {
        --line;
    }
    std::string labels(LabelOf(Line(line)));
    for (; IsBareLabel(line) && !LabelOf(Line(line + 1)).empty(); ++line) {
        labels += ", " + std::string(LabelOf(Line(line + 1)));
    }
    return labels;
}
