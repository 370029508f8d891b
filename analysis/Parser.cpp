// The statement walker: dispatch, bodies, braces and node creation shared by every
// construct step.
#include "analysis/Parser.h"

#include <algorithm>
#include <utility>

CParser::CParser() : m_nodes(GetNodeList()) {}

void CParser::Parse(const std::string& text, std::int32_t length) {
    m_stream << text;
    ReadLines(length);
    m_index.Reset(m_lines, m_dictionary);
    WalkTo(0, End());
    m_level = 0;
    AddNode("}", m_empty);
}

CParser::Position CParser::ParseStatement(Position input) {
    if (input >= End()) {
        return End();
    }
    if (Holds(input, "if")) {
        return HasElse(input) ? ParseIfElse(input) : ParseIf(input);
    }
    if (Holds(input, "while")) {
        return ParseWhile(input);
    }
    if (Holds(input, "do")) {
        return ParseDo(input);
    }
    if (Holds(input, "switch")) {
        return ParseSwitch(input);
    }
    return input;
}

CParser::Position CParser::WalkTo(Position from, Position close) {
    // Every step returns a position at or after the one it was given, so this ends.
    Position position = from;
    while (position < close && position < End()) {
        const Position resume = ParseStatement(position);
        position = resume == position ? position + 1 : resume;
    }
    return position;
}

CParser::Position CParser::ParseBody(Position input) {
    if (input >= End()) {
        return End();
    }
    Position j = input;
    if (FindOpeningBrace(j)) {
        const Position close = FindClosingBrace(j);
        ++m_level;
        if (IsPlainBlock(j, close)) {
            AddNode(m_blockLabel, m_empty);
            --m_level;
            m_haselse = false;
            return Next(close);
        }
        const Position reached = WalkTo(j, close);
        --m_level;
        return ResumeAfter(close, reached);
    }
    ++m_level;
    const Position resume = ParseStatement(j);
    if (resume == j) {
        AddNode(m_blockLabel, m_empty);
        m_haselse = false;
    } else {
        j = resume;
    }
    --m_level;
    return j;
}

// The line after a body's closing line; or, when a construct in the body ran past that
// line, the line where it stopped, so that no line is parsed twice.
CParser::Position CParser::ResumeAfter(Position close, Position reached) const {
    return std::max(Next(close), reached);
}

bool CParser::FindOpeningBrace(Position& position) {
    if (Holds(position, "{")) {
        return true;
    }
    if (Holds(position + 1, "{")) {
        ++position;
        return true;
    }
    return false;
}

CParser::Position CParser::FindClosingBrace(Position input) {
    return m_index.ClosingBrace(input);
}

bool CParser::IsPlainBlock(Position first, Position last) {
    return m_index.NextControl(first) >= last;
}

void CParser::AddNode(std::string label, const std::string& word) {
    Node node;
    node.label = std::move(label);
    node.word = word;
    node.level = m_level;
    node.inif = m_inif;
    node.inwhile = m_inwhile;
    node.haselse = m_haselse;
    node.iselse = m_iselse;
    node.indo = m_indo;
    node.incase = m_incase;
    node.inelse = m_inelse;
    node.casenum = m_casenum;
    m_iselse = false;
    m_nodes->push_back(std::move(node));
}

bool CParser::Holds(Position position, const char* word) {
    // A line beyond the end holds no keyword.
    return position < End() && m_dictionary.Search(m_lines[position], word);
}

void CParser::Reindex(Position position) {
    m_index.Update(position, m_lines[position], m_dictionary);
}

void CParser::CutAfter(std::string& line, std::string_view marker) {
    const std::size_t found = line.find(marker);
    if (found != std::string::npos) {
        line.erase(0, found + marker.size());
    }
}
