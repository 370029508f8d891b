// The parser in its straightforward form; see ReferenceParser.h.
#include "tests/reference/ReferenceParser.h"

#include "analysis/Parser.h"  // TrimSpaces, shared with the indexed parser

#include <algorithm>
#include <string>
#include <utility>

namespace reference {

using ::TrimSpaces;

CParser::CParser() : m_nodes(GetNodeList()) {}

void CParser::Parse(std::string text, std::int32_t length) {
    m_stream << text;
    ReadLines(length);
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
    int count = 1;
    for (Position position = input + 1; position < End(); ++position) {
        if (Holds(position, "{")) {
            ++count;
        }
        if (Holds(position, "}")) {
            --count;
        }
        if (count == 0) {
            return position;
        }
    }
    return End();
}

bool CParser::IsControlStatement(Position position) {
    return Holds(position, "if") || Holds(position, "while") || Holds(position, "do") ||
           Holds(position, "switch");
}

bool CParser::IsPlainBlock(Position first, Position last) {
    for (Position position = first; position < last && position < End(); ++position) {
        if (IsControlStatement(position)) {
            return false;
        }
    }
    return true;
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

namespace {

bool IsInsideLiteral(const std::string& line, std::size_t position) {
    const std::size_t open = line.find('"');
    if (open == std::string::npos || position <= open) {
        return false;
    }
    const std::size_t close = line.find('"', open + 1);
    return close == std::string::npos || position < close;
}

bool FindMarker(const std::string& line, const char* marker, std::size_t& position) {
    const std::size_t found = line.find(marker);
    if (found == std::string::npos || IsInsideLiteral(line, found)) {
        return false;
    }
    position = found;
    return true;
}

}  // namespace

bool CParser::ReadLines(std::int32_t length) {
    // The length bounds the reading: no byte beyond it becomes part of a line.
    std::size_t remaining = length > 0 ? static_cast<std::size_t>(length) : 0;
    std::string line;
    while (remaining > 0 && std::getline(m_stream, line)) {
        if (line.size() >= remaining) {
            line.resize(remaining);
            remaining = 0;
        } else {
            remaining -= line.size() + 1;
        }
        StripComments(line);
        TrimLine(line);
        CutAtHash(line);
        if (!line.empty()) {
            m_lines.push_back(line);
        }
    }
    return true;
}

void CParser::StripComments(std::string& line) {
    std::size_t position = 0;
    if (FindLineComment(line, position)) {
        line.erase(position);
    }
    if (m_inComment || line.find("/*") != std::string::npos) {
        StripBlockComment(line);
    }
}

void CParser::StripBlockComment(std::string& line) {
    std::size_t end = 0;
    if (m_inComment) {
        if (FindCommentEnd(line, end)) {
            line.erase(0, end + 2);
        } else {
            line.clear();
        }
        return;
    }
    std::size_t start = 0;
    if (!FindCommentStart(line, start)) {
        return;
    }
    // The end is looked for from the start of the line, as the first "*/" of it.
    if (FindCommentEnd(line, end)) {
        line = line.substr(0, start) + line.substr(end + 2);
    } else {
        line.erase(start);
    }
}

void CParser::TrimLine(std::string& line) {
    StripLeadingTabs(line);
    CutAtLineEnd(line);
    TrimSpaces(line);
}

void CParser::StripLeadingTabs(std::string& line) {
    line.erase(0, std::min(line.find_first_not_of('\t'), line.size()));
}

void CParser::CutAtLineEnd(std::string& line) {
    const std::size_t cr = line.find('\r');
    if (cr != std::string::npos) {
        line.erase(cr);
    }
}

void CParser::CutAtHash(std::string& line) {
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) {
        line.erase(hash);
    }
}

bool CParser::FindLineComment(const std::string& line, std::size_t& position) {
    return FindMarker(line, "//", position);
}

bool CParser::FindCommentStart(const std::string& line, std::size_t& position) {
    if (!FindMarker(line, "/*", position)) {
        return false;
    }
    m_inComment = true;
    return true;
}

bool CParser::FindCommentEnd(const std::string& line, std::size_t& position) {
    if (!FindMarker(line, "*/", position)) {
        return false;
    }
    m_inComment = false;
    return true;
}

bool CParser::HasElse(Position input) {
    Position j = input;
    if (FindOpeningBrace(j)) {
        const Position close = FindClosingBrace(j);
        if (Holds(close, "else") || Holds(close + 1, "else")) {
            m_haselse = true;
            return true;
        }
        return false;
    }
    // A body without braces is taken to be one line.
    return Holds(input + 2, "else");
}

CParser::Position CParser::ParseIfElse(Position input) {
    m_haselse = true;
    const Position resume = ParseIf(input);
    m_haselse = false;
    return ParseElse(resume);
}

CParser::Position CParser::ParseIf(Position input) {
    AddNode(m_lines[input], "if");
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

CParser::Position CParser::ParseElse(Position input) {
    // The else may have stood on the closing line of the if body, already passed;
    // then the branch starts at the line given.
    if (input < End()) {
        CutAfterElse(m_lines[input]);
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

void CParser::CutAfterElse(std::string& line) {
    const std::size_t found = line.find("else");
    if (found != std::string::npos) {
        line.erase(0, found + 4);
    }
}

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
        AddNode(m_lines[closing], m_empty);
    }
    --m_level;
    return Next(closing);
}

CParser::Position CParser::JoinWhileLine(Position close) {
    const Position next = close + 1;
    if (next >= End()) {
        return close;
    }
    const std::size_t brace = m_lines[close].find('}');
    if (brace == std::string::npos ||
        m_lines[close].find_first_not_of(' ', brace + 1) != std::string::npos ||
        m_lines[next].rfind("while", 0) != 0 || !Holds(next, "while")) {
        return close;
    }
    m_lines[close] += ' ' + m_lines[next];
    m_lines[next].clear();
    return next;
}

void CParser::CutAfterBrace(std::string& line) {
    const std::size_t found = line.find('}');
    if (found != std::string::npos) {
        line.erase(0, found + 1);
    }
}

namespace {

bool Contains(const std::string& line, const char* word) {
    return line.find(word) != std::string::npos;
}

bool IsLabelLine(const std::string& line) {
    return Contains(line, "case") || Contains(line, "default");
}

}  // namespace

CParser::Position CParser::ParseSwitch(Position input) {
    AddNode(m_lines[input], "switch");
    Position j = input;
    FindOpeningBrace(j);
    const Position close = FindClosingBrace(j);
    ++m_level;
    while (j < close && j < End()) {
        if (!IsLabelLine(m_lines[j])) {
            ++j;
            continue;
        }
        CutAfterColon(m_lines[j]);
        TrimSpaces(m_lines[j]);
        // A header such as 'switch (lowercase(c)) {' is no label line of its own
        // switch: taken as one, its branch would start this same switch again.
        if (j == input && Holds(j, "switch")) {
            ++j;
            continue;
        }
        if (m_lines[j].empty()) {
            j = Next(j);
        }
        const Position resume = ParseCase(j);
        j = resume == j ? Next(j) : resume;
    }
    m_casenum = 0;
    --m_level;
    return j;
}

CParser::Position CParser::ParseCase(Position input) {
    ++m_casenum;
    Position k = input;
    if (FindOpeningBrace(k)) {
        const Position close = FindClosingBrace(k);
        ++m_level;
        m_incase = true;
        if (IsPlainBlock(k, close)) {
            AddNode(m_blockLabel, "case");
        } else {
            // Where a construct ran past the closing line, scanning goes on after it.
            k = std::max(close, WalkTo(k, close));
        }
        m_incase = false;
        --m_level;
        return k;
    }
    // A branch without braces runs to the next label, a break or the closing brace.
    ++m_level;
    bool plain = true;
    while (k < End()) {
        m_incase = true;
        const Position resume = ParseStatement(k);
        if (resume == k) {
            ++k;
            if (Holds(k, "}")) {
                m_incase = false;
                break;
            }
        } else {
            k = resume;
            plain = false;
        }
        m_incase = false;
        if (k < End() && (IsLabelLine(m_lines[k]) || Contains(m_lines[k], "break"))) {
            break;
        }
    }
    if (plain) {
        m_incase = true;
        AddNode(m_blockLabel, "case");
        m_incase = false;
    }
    --m_level;
    return k;
}

void CParser::CutAfterColon(std::string& line) {
    const std::size_t found = line.find(':');
    if (found != std::string::npos) {
        line.erase(0, found + 1);
    }
}

}  // namespace reference
