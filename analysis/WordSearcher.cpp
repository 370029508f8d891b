#include "analysis/WordSearcher.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The ten delimiter characters, as a table: a load per character judged costs less than
// comparing it with each of them.
constexpr std::array<bool, 256> kDelimiters = [] {
    std::array<bool, 256> delimiters{};
    for (const char c : {' ', ':', ';', '{', '}', '[', ']', '(', ')', '\t'}) {
        delimiters[static_cast<unsigned char>(c)] = true;
    }
    return delimiters;
}();

// Words whose occurrence alone is enough: they are not identifiers.
bool IsMark(std::string_view word) {
    return word == "//" || word == "/*" || word == ";";
}

// The longest line searched a byte at a time for a single character.
constexpr std::size_t kShortLine = 16;

}  // namespace

bool CWordSearcher::Search(std::string_view text, std::string_view word) {
    if (text.empty()) {
        return false;
    }
    m_text = text;
    m_word = word;
    m_position = FindFirst(text, m_word);
    if (m_position == std::string_view::npos) {
        return false;
    }
    if (IsInQuotes()) {
        return false;
    }
    if (IsMark(m_word)) {
        return true;
    }
    return IsWholeWord();
}

// What text.find(word) gives, by a plain loop: lines are a few dozen bytes, shorter
// than the library's search for a word takes to set up.
std::size_t CWordSearcher::FindFirst(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) {
        return std::string_view::npos;
    }
    if (word.empty()) {
        return 0;
    }
    const char* const data = text.data();
    // A brace on a longer line is found by the library's search, which reads many bytes at
    // once; on a short line its call costs more than the loop.
    if (word.size() == 1 && text.size() > kShortLine) {
        const void* found = std::memchr(data, word[0], text.size());
        return found == nullptr ? std::string_view::npos
                                : static_cast<std::size_t>(static_cast<const char*>(found) - data);
    }
    const std::size_t last = text.size() - word.size();
    for (std::size_t position = 0; position <= last; ++position) {
        std::size_t matched = 0;
        while (matched < word.size() && data[position + matched] == word[matched]) {
            ++matched;
        }
        if (matched == word.size()) {
            return position;
        }
    }
    return std::string_view::npos;
}

bool CWordSearcher::IsInQuotes() const {
    // Only a quote before the word can open the stretch, so most lines are read up to the
    // word alone, and the last quote is looked for only behind such a quote (a lone quote ends
    // nothing: the word is after it).
    const char* const data = m_text.data();
    if (std::find(data, data + m_position, '"') == data + m_position) {
        return false;
    }
    return m_position < m_text.rfind('"');
}

bool CWordSearcher::IsWholeWord() const {
    if (m_text.size() == m_word.size()) {
        return true;
    }
    const std::size_t after = m_position + m_word.size();
    const bool delimitedAfter = after >= m_text.size() || IsDelimiter(m_text[after]);
    if (m_position == 0) {
        return delimitedAfter;
    }
    return IsDelimiter(m_text[m_position - 1]) && delimitedAfter;
}

bool CWordSearcher::IsDelimiter(char c) {
    return kDelimiters[static_cast<unsigned char>(c)];
}
