// The statement walker: dispatch, bodies, braces and node creation shared by every
// construct step.
#pragma once

#include <algorithm>
#include <utility>

#include "analysis/Parser.h"

template <typename LineAnswers>
void CParserOf<LineAnswers>::Parse(std::string_view text, std::int32_t length) {
    ResetMarks();
    CLinePreparation().Prepare(text, length, m_lines, m_sourceLines, m_store);
    m_answers.Reset(m_lines, m_dictionary);
    // Few texts give more nodes than lines; room made once spares moving the list as it
    // grows, and pages never written cost nothing.
    m_nodes->reserve(m_nodes->size() + m_lines.size() + 1);
    WalkTo(0, End());
    m_level = 0;
    AddNode("}", kNoWord, End());
}

template <typename LineAnswers>
void CParserOf<LineAnswers>::ResetMarks() {
    // The text before may have left a construct open, ending with marks still set (its
    // final node carries them), or thrown in the middle of one.
    m_level = 0;
    m_inif = 0;
    m_haselse = false;
    m_iselse = false;
    m_inwhile = 0;
    m_indo = 0;
    m_incase = false;
    m_casenum = 0;
    m_inelse = 0;
}

template <typename LineAnswers>
auto CParserOf<LineAnswers>::ParseStatement(Position input) -> Position {
    if (input >= End()) {
        return End();
    }
    // The index found the line's first keyword when it read the line; it is not searched
    // again here.
    switch (m_answers.ConstructAt(input)) {
        case Construct::kIf:
            return HasElse(input) ? ParseIfElse(input) : ParseIf(input);
        case Construct::kWhile:
            return ParseWhile(input);
        case Construct::kDo:
            return ParseDo(input);
        case Construct::kSwitch:
            return ParseSwitch(input);
        case Construct::kNone:
            break;
    }
    return input;
}

template <typename LineAnswers>
auto CParserOf<LineAnswers>::WalkTo(Position from, Position close) -> Position {
    // Every step returns a position at or after the one it was given, so this ends.
    Position position = from;
    while (position < close && position < End()) {
        const Position resume = ParseStatement(position);
        position = resume == position ? position + 1 : resume;
    }
    return position;
}

template <typename LineAnswers>
auto CParserOf<LineAnswers>::ParseBody(Position input) -> Position {
    if (input >= End()) {
        return End();
    }
    Position body = input;
    if (FindOpeningBrace(body)) {
        const Position close = FindClosingBrace(body);
        ++m_level;
        if (IsPlainBlock(body, close)) {
            AddNode(m_blockLabel, kNoWord, body, close);
            --m_level;
            m_haselse = false;
            return Next(close);
        }
        const Position reached = WalkTo(body, close);
        --m_level;
        return ResumeAfter(close, reached);
    }
    ++m_level;
    const Position resume = ParseStatement(body);
    if (resume == body) {
        AddNode(m_blockLabel, kNoWord, body);
        m_haselse = false;
    } else {
        body = resume;
    }
    --m_level;
    return body;
}

// The line after a body's closing line; or, when a construct in the body ran past that
// line, the line where it stopped, so that no line is parsed twice.
template <typename LineAnswers>
auto CParserOf<LineAnswers>::ResumeAfter(Position close, Position reached) const -> Position {
    return std::max(Next(close), reached);
}

template <typename LineAnswers>
bool CParserOf<LineAnswers>::FindOpeningBrace(Position& position) {
    if (m_answers.HoldsOpeningBrace(position)) {
        return true;
    }
    if (m_answers.HoldsOpeningBrace(position + 1)) {
        ++position;
        return true;
    }
    return false;
}

template <typename LineAnswers>
void CParserOf<LineAnswers>::AddNode(std::string_view label, std::string_view word, Position first,
                                     Position last) {
    // Filled where it stays: a node moved into the list costs as much as one filled there.
    Node& node = m_nodes->emplace_back();
    node.label = label;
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
    node.firstLine = SourceLine(first);
    node.lastLine = SourceLine(last);
    m_iselse = false;
}

template <typename LineAnswers>
bool CParserOf<LineAnswers>::Holds(Position position, std::string_view word) {
    // A line beyond the end holds no keyword.
    return position < End() && m_dictionary.Search(m_lines[position], word);
}

template <typename LineAnswers>
void CParserOf<LineAnswers>::CutAfter(std::string_view& line, std::string_view marker) {
    const std::size_t found = line.find(marker);
    if (found != std::string_view::npos) {
        line.remove_prefix(found + marker.size());
    }
}
