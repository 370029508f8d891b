// Line preparation: the selected text becomes the parser's list of prepared lines,
// without comments, preprocessor lines and blank lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The prepared lines are views: of the text itself, which most lines are a piece of, or of
// a line store. A long function's lines were most of the memory its parse touched as
// strings of their own, and a line longer than a string holds in itself took a block.
using PreparedLines = std::vector<std::string_view>;
// Lines that are no piece of the text (a comment cut out of the middle, two lines joined);
// each stays where it is until the store is cleared.
using LineStore = std::deque<std::string>;

// Without its leading and trailing blanks (0x20 only, not tabs).
void TrimSpaces(std::string_view& line);

class CLinePreparation {
public:
    // Fills `lines` with the prepared lines of the first `length` bytes of `text`, and
    // `sourceLines` with the line of `text` each came from (1-based); what they held
    // before goes, the room they had stays. The lines view `text` or `store`, which is
    // cleared first; both must outlive them. Call once: a block comment left open carries
    // over to the next call.
    void Prepare(std::string_view text, std::int32_t length, PreparedLines& lines,
                 std::vector<std::int32_t>& sourceLines, LineStore& store);

private:
    void StripComments(std::string_view& line, LineStore& store);
    void StripBlockComment(std::string_view& line, LineStore& store);
    // Without its leading tabs, anything from its first '\r' on, and its outer blanks
    // (0x20), in that order; `mayHoldCarriage` false spares the look for a '\r'.
    static std::string_view Trimmed(std::string_view line, bool mayHoldCarriage = true);
    static void CutAtHash(std::string_view& line);
    static bool FindLineComment(std::string_view line, std::size_t& position);
    bool FindCommentStart(std::string_view line, std::size_t& position);
    bool FindCommentEnd(std::string_view line, std::size_t& position);

    bool m_inComment = false;
};
