// While loops and do loops in their three shapes.
#include "analysis/Parser.h"

CParser::Position CParser::ParseWhile(Position input) {
    AddNode(m_lines[input], "while");
    m_incase = false;
    ++m_inwhile;
    m_haselse = false;
    const Position resume = ParseBody(Next(input));
    --m_inwhile;
    return resume;
}

CParser::Position CParser::ParseDo(Position input) {
    ++m_indo;
    Position j = input;
    if (FindOpeningBrace(j)) {
        const Position close = FindClosingBrace(j);
        const Position last = JoinWhileLine(close);
        ++m_level;
        // The do line is never part of its own body.
        const Position start = j == input ? Next(input) : j;
        Position reached = start;
        if (IsPlainBlock(start, close)) {
            AddNode(m_blockLabel, "do");
            m_incase = false;
            m_haselse = false;
            --m_indo;
            // An unclosed body has no closing line to make a node of.
            if (close < End()) {
                CutAfterBrace(m_lines[close]);
                TrimSpaces(m_lines[close]);
                Reindex(close);
                AddNode(m_lines[close], "do");
            }
        } else {
            reached = WalkTo(start, close);
            --m_indo;
            if (close < End()) {
                AddNode(m_lines[close], m_empty);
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
        AddNode(m_lines[statement], "do");
    }
    --m_indo;
    m_haselse = false;
    const Position closing = Next(statement);
    if (closing < End()) {
        CutAfterBrace(m_lines[closing]);
        Reindex(closing);
        AddNode(m_lines[closing], m_empty);
    }
    --m_level;
    return Next(closing);
}

// '}' alone on the closing line and 'while (n);' on the next read as '} while (n);'
// on the closing line; the next line is left empty. Returns the last line of the loop.
CParser::Position CParser::JoinWhileLine(Position close) {
    const Position next = close + 1;
    if (next >= End() || !EndsAtBrace(m_lines[close]) || m_lines[next].rfind("while", 0) != 0 ||
        !Holds(next, "while")) {
        return close;
    }
    m_lines[close] += ' ';
    m_lines[close] += m_lines[next];
    m_lines[next].clear();
    Reindex(close);
    Reindex(next);
    return next;
}

bool CParser::EndsAtBrace(const std::string& line) {
    const std::size_t brace = line.find('}');
    return brace != std::string::npos &&
           line.find_first_not_of(' ', brace + 1) == std::string::npos;
}

void CParser::CutAfterBrace(std::string& line) {
    CutAfter(line, "}");
}
