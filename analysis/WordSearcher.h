// Whole-word keyword search on one line of source text.
#pragma once

#include <cstddef>
#include <string_view>

// Answers: does `text` hold `word` as a whole word outside quotes? Only the first
// occurrence of the word is judged; quotes are the stretch between the first and the
// last double quote of the whole text; word boundaries are ten delimiter characters.
// The marks "//", "/*" and ";" skip the whole-word test.
class CWordSearcher {
public:
    // A literal word is measured where it is written, not on every call.
    bool Search(std::string_view text, std::string_view word);

private:
    bool IsInQuotes() const;
    bool IsWholeWord() const;
    static std::size_t FindFirst(std::string_view text, std::string_view word);
    static bool IsDelimiter(char c);

    // The search in progress; overwritten by every call.
    std::string_view m_text;
    std::string_view m_word;  // the caller's word, which outlives the call
    std::size_t m_position = 0;
};
