// Line preparation: the selected text becomes the parser's list of prepared lines,
// without comments, preprocessor lines and blank lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Removes leading and trailing blanks (0x20 only, not tabs).
void TrimSpaces(std::string& line);

class CLinePreparation {
public:
    // Fills `lines` with the prepared lines of the first `length` bytes of `text`, and
    // `sourceLines` with the line of `text` each came from (1-based); what they held
    // before goes, the room they had stays. Call once: a block comment left open carries
    // over to the next call.
    void Prepare(const std::string& text, std::int32_t length, std::vector<std::string>& lines,
                 std::vector<std::int32_t>& sourceLines);

private:
    void StripComments(std::string& line);
    void StripBlockComment(std::string& line);
    // Without its leading tabs, anything from its first '\r' on, and its outer blanks
    // (0x20), in that order; `mayHoldCarriage` false spares the look for a '\r'.
    static std::string_view Trimmed(std::string_view line, bool mayHoldCarriage = true);
    static void TrimLine(std::string& line);
    static void CutAtHash(std::string& line);
    static bool FindLineComment(const std::string& line, std::size_t& position);
    bool FindCommentStart(const std::string& line, std::size_t& position);
    bool FindCommentEnd(const std::string& line, std::size_t& position);

    bool m_inComment = false;
};
