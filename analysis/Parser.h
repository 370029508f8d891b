// The parser: the selected text of one function in, the node list filled.
//
// It works on prepared lines, not tokens. After line preparation it walks the lines
// top to bottom; a line holding if, while, do or switch starts a construct, which the
// construct steps consume. Plain statements become "{...}" nodes only when they form
// a whole body. The parse state is copied into every node it creates.
//
// The construct steps ask two questions of their lines again and again: where a body
// closes and whether a block is plain. `LineAnswers` answers them: CLineIndex from its
// indexes, or the straightforward scans the tests hold the indexes against. It offers
//   void Reset(const PreparedLines& lines, CWordSearcher& searcher);
//   void Update(std::size_t line, std::string_view text, CWordSearcher& searcher);
//   std::size_t ClosingBrace(std::size_t input) const;
//   bool IsPlainBlock(std::size_t first, std::size_t last) const;
//   Construct ConstructAt(std::size_t line) const;
//   bool HoldsOpeningBrace(std::size_t line) const;
// as CLineIndex describes them. Reset sees the list the steps then rewrite in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/LineIndex.h"
#include "analysis/LinePreparation.h"
#include "analysis/Node.h"
#include "analysis/WordSearcher.h"

template <typename LineAnswers>
class CParserOf {
public:
    // An entry of the line list; the list's size is the end, one past the last line.
    using Position = std::size_t;

    // Takes the node list from GetNodeList(), creating it when there is none.
    CParserOf() : CParserOf(*GetNodeList()) {}
    // Appends to `nodes`, which must outlive the parser.
    explicit CParserOf(NodeList& nodes) : m_nodes(&nodes) {}
    ~CParserOf() = default;
    CParserOf(const CParserOf&) = delete;
    CParserOf& operator=(const CParserOf&) = delete;

    // Prepares the lines of `text` (`length` bytes) and appends its nodes, the final
    // "}" node last. Each call starts as a new parser would, keeping only the room its
    // lists grew.
    void Parse(std::string_view text, std::int32_t length);

    // The line list as the parse left it (construct steps rewrite some lines); its lines
    // view the text that was parsed, which must outlive them, or the parser's own store.
    const PreparedLines& Lines() const { return m_lines; }

private:
    // The walk, bodies and braces.
    Position End() const { return m_lines.size(); }
    Position Next(Position position) const { return position < End() ? position + 1 : End(); }
    Position ParseStatement(Position input);
    Position ParseBody(Position input);
    Position WalkTo(Position from, Position close);
    Position ResumeAfter(Position close, Position reached) const;
    bool FindOpeningBrace(Position& position);
    Position FindClosingBrace(Position input) const { return m_answers.ClosingBrace(input); }
    bool IsPlainBlock(Position first, Position last) const {
        return m_answers.IsPlainBlock(first, last);
    }
    // Adds a node standing for the lines from `first` to `last`; `word` is one of the
    // parser's literals, which the node keeps a view of.
    void AddNode(std::string_view label, std::string_view word, Position first, Position last);
    void AddNode(std::string_view label, std::string_view word, Position line) {
        AddNode(label, word, line, line);
    }
    // The line of the text that the entry at `position` came from; a position past the
    // end stands for the last line (a body left open runs to the end of the text).
    std::int32_t SourceLine(Position position) const {
        return m_sourceLines.empty() ? 0 : m_sourceLines[std::min(position, End() - 1)];
    }
    bool Holds(Position position, std::string_view word);
    // Call after rewriting the line at `position` in place.
    void Reindex(Position position) { m_answers.Update(position, m_lines[position], m_dictionary); }
    // Drops everything up to and including the first `marker`, if the line holds one.
    static void CutAfter(std::string_view& line, std::string_view marker);

    // If and else.
    bool HasElse(Position input);
    Position ParseIf(Position input);
    Position ParseIfElse(Position input);
    Position ParseElse(Position input);
    static void CutAfterElse(std::string_view& line) { CutAfter(line, "else"); }

    // While and do loops.
    Position ParseWhile(Position input);
    Position ParseDo(Position input);
    Position JoinWhileLine(Position close);
    static bool EndsAtBrace(std::string_view line);
    static void CutAfterBrace(std::string_view& line) { CutAfter(line, "}"); }

    // Switch and case.
    Position ParseSwitch(Position input);
    // The branch whose label stands on `label` and whose statements start at `input`.
    Position ParseCase(Position label, Position input);
    static void CutAfterColon(std::string_view& line) { CutAfter(line, ":"); }
    static bool Contains(std::string_view line, const char* word);
    static bool IsLabelLine(std::string_view line);

    // The construct marks as a new parser has them.
    void ResetMarks();

    PreparedLines m_lines;
    LineStore m_store;                        // the lines that are no piece of the text
    std::vector<std::int32_t> m_sourceLines;  // each entry's line in the text
    std::int32_t m_level = 0;
    CWordSearcher m_dictionary;
    std::int32_t m_inif = 0;
    bool m_haselse = false;
    bool m_iselse = false;
    std::int32_t m_inwhile = 0;
    std::int32_t m_indo = 0;
    bool m_incase = false;
    std::int32_t m_casenum = 0;
    std::int32_t m_inelse = 0;
    NodeList* m_nodes;
    static constexpr std::string_view kNoWord{};
    const std::string m_blockLabel = "{...}";
    LineAnswers m_answers;
};

// The parser of the analysis, on the line index.
using CParser = CParserOf<CLineIndex>;
extern template class CParserOf<CLineIndex>;
