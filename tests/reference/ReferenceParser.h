// The parser in its straightforward form, kept to check the indexed one against: the
// same steps, with every brace match and plain-block test rescanning the lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "analysis/WordSearcher.h"

namespace reference {

class CParser {
public:
    // An entry of the line list; the list's size is the end, one past the last line.
    using Position = std::size_t;

    // Takes the node list from GetNodeList(), creating it when there is none.
    CParser();
    CParser(const CParser&) = delete;
    CParser& operator=(const CParser&) = delete;

    // Prepares the lines of `text` (`length` bytes) and appends its nodes, the final
    // "}" node last. Call once.
    void Parse(std::string text, std::int32_t length);

    // The line list as the parse left it (construct steps rewrite some lines).
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    // Line preparation.
    bool ReadLines(std::int32_t length);
    void StripComments(std::string& line);
    void StripBlockComment(std::string& line);
    static void TrimLine(std::string& line);
    static void StripLeadingTabs(std::string& line);
    static void CutAtLineEnd(std::string& line);
    static void CutAtHash(std::string& line);
    static bool FindLineComment(const std::string& line, std::size_t& position);
    bool FindCommentStart(const std::string& line, std::size_t& position);
    bool FindCommentEnd(const std::string& line, std::size_t& position);

    // The walk, bodies and braces.
    Position End() const { return m_lines.size(); }
    Position Next(Position position) const { return position < End() ? position + 1 : End(); }
    Position ParseStatement(Position input);
    Position ParseBody(Position input);
    Position WalkTo(Position from, Position close);
    Position ResumeAfter(Position close, Position reached) const;
    bool FindOpeningBrace(Position& position);
    Position FindClosingBrace(Position input);
    bool IsControlStatement(Position position);
    bool IsPlainBlock(Position first, Position last);
    void AddNode(std::string label, const std::string& word);
    bool Holds(Position position, const char* word);

    // If and else.
    bool HasElse(Position input);
    Position ParseIf(Position input);
    Position ParseIfElse(Position input);
    Position ParseElse(Position input);
    static void CutAfterElse(std::string& line);

    // While and do loops.
    Position ParseWhile(Position input);
    Position ParseDo(Position input);
    Position JoinWhileLine(Position close);
    static void CutAfterBrace(std::string& line);

    // Switch and case.
    Position ParseSwitch(Position input);
    Position ParseCase(Position input);
    static void CutAfterColon(std::string& line);

    std::vector<std::string> m_lines;
    std::stringstream m_stream;
    std::int32_t m_level = 0;
    CWordSearcher m_dictionary;
    bool m_inComment = false;
    std::int32_t m_inif = 0;
    bool m_haselse = false;
    bool m_iselse = false;
    std::int32_t m_inwhile = 0;
    std::int32_t m_indo = 0;
    bool m_incase = false;
    std::int32_t m_casenum = 0;
    std::int32_t m_inelse = 0;
    NodeList* m_nodes;
    const std::string m_empty;
    const std::string m_blockLabel = "{...}";
};
}  // namespace reference
