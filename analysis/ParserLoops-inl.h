// While loops and do loops in their three shapes.
#pragma once

#include "analysis/Parser.h"

template <typename LineAnswers>
auto CParserOf<LineAnswers>::ParseWhile(Position input) -> Position {
    AddNode(m_lines[input], "while", input);
    m_incase = false;
    ++m_inwhile;
    m_haselse = false;
    const Position resume = ParseBody(Next(input));
    --m_inwhile;
    return resume;
}

template <typename LineAnswers>
auto CParserOf<LineAnswers>::ParseDo(Position input) -> Position {
    ++m_indo;
    Position brace = input;
    if (FindOpeningBrace(brace)) {
        const Position close = FindClosingBrace(brace);
        const Position last = JoinWhileLine(close);
        ++m_level;
        // The do line is never part of its own body.
        const Position start = brace == input ? Next(input) : brace;
        Position reached = start;
        if (IsPlainBlock(start, close)) {
            // From the do line up to the closing line, which is a node of its own.
            AddNode(m_blockLabel, "do", input, close - 1);
            m_incase = false;
            m_haselse = false;
            --m_indo;
            // An unclosed body has no closing line to make a node of.
            if (close < End()) {
                CutAfterBrace(m_lines[close]);
                TrimSpaces(m_lines[close]);
                Reindex(close);
                AddNode(m_lines[close], "do", last);
            }
        } else {
            reached = WalkTo(start, close);
            --m_indo;
            if (close < End()) {
                AddNode(m_lines[close], kNoWord, last);
            }
            m_incase = false;
        }
        --m_level;
        return ResumeAfter(last, reached);
    }
    // A body of one line, whatever it holds, then the closing line.
    ++m_level;
    const Position statement = Next(input);
    if (statement < End()) {
        AddNode(m_lines[statement], "do", statement);
    }
    --m_indo;
    m_haselse = false;
    const Position closing = Next(statement);
    if (closing < End()) {
        CutAfterBrace(m_lines[closing]);
        Reindex(closing);
        AddNode(m_lines[closing], kNoWord, closing);
    }
    --m_level;
    return Next(closing);
}

// '}' alone on the closing line and 'while (n);' on the next read as '} while (n);'
// on the closing line; the next line is left empty. Returns the last line of the loop.
template <typename LineAnswers>
auto CParserOf<LineAnswers>::JoinWhileLine(Position close) -> Position {
    const Position next = close + 1;
    if (next >= End() || !EndsAtBrace(m_lines[close]) || m_lines[next].rfind("while", 0) != 0 ||
        !Holds(next, "while")) {
        return close;
    }
    std::string& joined = m_store.emplace_back(m_lines[close]);
    joined += ' ';
    joined += m_lines[next];
    m_lines[close] = joined;
    m_lines[next] = std::string_view();
    Reindex(close);
    Reindex(next);
    return next;
}

template <typename LineAnswers>
bool CParserOf<LineAnswers>::EndsAtBrace(std::string_view line) {
    const std::size_t brace = line.find('}');
    return brace != std::string_view::npos &&
           line.find_first_not_of(' ', brace + 1) == std::string_view::npos;
}
