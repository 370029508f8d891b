// If statements, with and without an else branch.
#pragma once

#include "analysis/Parser.h"

template <typename LineAnswers>
bool CParserOf<LineAnswers>::HasElse(Position input) {
    Position brace = input;
    if (FindOpeningBrace(brace)) {
        const Position close = FindClosingBrace(brace);
        if (Holds(close, "else") || Holds(close + 1, "else")) {
            m_haselse = true;
            return true;
        }
        return false;
    }
    // A body without braces is taken to be one line.
    return Holds(input + 2, "else");
}

template <typename LineAnswers>
auto CParserOf<LineAnswers>::ParseIfElse(Position input) -> Position {
    m_haselse = true;
    const Position resume = ParseIf(input);
    m_haselse = false;
    return ParseElse(resume);
}

template <typename LineAnswers>
auto CParserOf<LineAnswers>::ParseIf(Position input) -> Position {
    AddNode(m_lines[input], "if", input);
    m_incase = false;
    m_haselse = false;
    const Position body = Next(input);
    ++m_inif;
    Position resume = ParseBody(body);
    if (resume == body) {
        resume = Next(body);
    }
    --m_inif;
    return resume;
}

template <typename LineAnswers>
auto CParserOf<LineAnswers>::ParseElse(Position input) -> Position {
    // The else may have stood on the closing line of the if body, already passed;
    // then the branch starts at the line given.
    if (input < End()) {
        CutAfterElse(m_lines[input]);
        Reindex(input);
        if (m_lines[input].empty()) {
            ++input;
        }
    }
    ++m_inelse;
    m_iselse = true;
    const Position resume = ParseBody(input);
    --m_inelse;
    return resume;
}
