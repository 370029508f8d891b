// The analysed text line by line, as the labelled graph quotes it: the lines of a block
// and the case labels that lead into a switch branch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSourceLines {
public:
    // Splits `text` at its line feeds; the text must outlive this object.
    explicit CSourceLines(std::string_view text);

    // Line `number` (from 1) without its carriage return and its leading blanks; empty
    // for a number outside the text.
    std::string_view Line(std::int32_t number) const;

    // The labels ("case 1", "default") of the branch that holds line `first`: the label
    // line nearest above it or on it, with the labels that fall through into it or that it
    // falls through into (lines holding a label alone), joined by ", ". Looks no higher
    // than line `top` + 1. Empty when none is found.
    std::string CaseLabels(std::int32_t first, std::int32_t top) const;

private:
    // The label a line starts with ("case A::B", "default"), or empty.
    static std::string_view LabelOf(std::string_view line);
    // Line `number` holds a label and nothing after it.
    bool IsBareLabel(std::int32_t number) const;

    std::vector<std::string_view> m_lines;
};
