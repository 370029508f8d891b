// The keyword search alone. The input's first line is the word, the rest the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/WordSearcher.h"
#include "fuzz/Invariants.h"

using fuzz::Require;

namespace {

constexpr std::string_view kDelimiters = " :;{}[]()\t";

bool IsMark(std::string_view word) {
    return word == "//" || word == "/*" || word == ";";
}

bool IsBoundary(const std::string& text, std::size_t position) {
    return position >= text.size() || kDelimiters.find(text[position]) != std::string_view::npos;
}

// What a found word must satisfy: its first occurrence lies outside the quoted stretch
// and, unless the word is a mark, between delimiters or the ends of the text.
void CheckFound(const std::string& text, std::string_view word) {
    const std::size_t position = text.find(word);
    Require(position != std::string::npos);
    const std::size_t firstQuote = text.find('"');
    const std::size_t lastQuote = text.rfind('"');
    Require(firstQuote == std::string::npos || firstQuote == lastQuote || position <= firstQuote ||
            position >= lastQuote);
    if (IsMark(word) || text.size() == word.size()) {
        return;
    }
    Require(position == 0 || IsBoundary(text, position - 1));
    Require(IsBoundary(text, position + word.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    // Search takes a C string: the word ends at its first NUL.
    const std::string_view line = input.substr(0, lineEnd);
    const std::string word(line.substr(0, line.find('\0')));
    const std::string text(input.substr(std::min(lineEnd + 1, input.size())));

    CWordSearcher searcher;
    const bool found = searcher.Search(text, word.c_str());
    Require(!found || !text.empty());
    if (found) {
        CheckFound(text, word);
    }
    // A search in between, with the roles swapped, must not change the answer.
    searcher.Search(word, text.c_str());
    Require(searcher.Search(text, word.c_str()) == found);
    return 0;
}
