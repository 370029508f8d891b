// Switch statements and their case and default branches.
#pragma once

#include <algorithm>

#include "analysis/Parser.h"

// Plain substring tests: any line holding these words is taken as a label line.
template <typename LineAnswers>
bool CParserOf<LineAnswers>::Contains(std::string_view line, const char* word) {
    return line.find(word) != std::string_view::npos;
}

template <typename LineAnswers>
bool CParserOf<LineAnswers>::IsLabelLine(std::string_view line) {
    return Contains(line, "case") || Contains(line, "default");
}

template <typename LineAnswers>
auto CParserOf<LineAnswers>::ParseSwitch(Position input) -> Position {
    AddNode(m_lines[input], "switch", input);
    Position line = input;
    FindOpeningBrace(line);
    const Position close = FindClosingBrace(line);
    ++m_level;
    while (line < close && line < End()) {
        if (!IsLabelLine(m_lines[line])) {
            ++line;
            continue;
        }
        CutAfterColon(m_lines[line]);
        TrimSpaces(m_lines[line]);
        Reindex(line);
        // A header such as 'switch (lowercase(c)) {' is no label line of its own
        // switch: taken as one, its branch would start this same switch again.
        if (line == input && Holds(line, "switch")) {
            ++line;
            continue;
        }
        const Position label = line;
        if (m_lines[line].empty()) {
            line = Next(line);
        }
        const Position resume = ParseCase(label, line);
        line = resume == line ? Next(line) : resume;
    }
    m_casenum = 0;
    --m_level;
    return line;
}

template <typename LineAnswers>
auto CParserOf<LineAnswers>::ParseCase(Position label, Position input) -> Position {
    ++m_casenum;
    Position line = input;
    if (FindOpeningBrace(line)) {
        const Position close = FindClosingBrace(line);
        ++m_level;
        m_incase = true;
        if (IsPlainBlock(line, close)) {
            AddNode(m_blockLabel, "case", label, close);
        } else {
            // Where a construct ran past the closing line, scanning goes on after it.
            line = std::max(close, WalkTo(line, close));
        }
        m_incase = false;
        --m_level;
        return line;
    }
    // A branch without braces runs to the next label, a break or the closing brace.
    ++m_level;
    bool plain = true;
    while (line < End()) {
        m_incase = true;
        const Position resume = ParseStatement(line);
        if (resume == line) {
            ++line;
            if (Holds(line, "}")) {
                m_incase = false;
                break;
            }
        } else {
            line = resume;
            plain = false;
        }
        m_incase = false;
        if (line < End() && (IsLabelLine(m_lines[line]) || Contains(m_lines[line], "break"))) {
            break;
        }
    }
    if (plain) {
        m_incase = true;
        // The branch's lines, its break included; the next label or brace is not.
        const bool atBreak =
            line < End() && !IsLabelLine(m_lines[line]) && Contains(m_lines[line], "break");
        AddNode(m_blockLabel, "case", label, atBreak || line == input ? line : line - 1);
        m_incase = false;
    }
    --m_level;
    return line;
}
