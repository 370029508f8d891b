// The words that a line of code may hold, told by their first two letters, and the marks it
// holds: a text that lacks a word's first two letters in a row cannot hold the word, so it
// need not be searched for it.
#pragma once

#include <cstdint>
#include <string_view>

namespace word_letters {

enum Bit : std::uint8_t {
    // A word's first two letters in a row.
    kIf = 1,
    kWhile = 2,
    kDo = 4,
    kSwitch = 8,
    // A mark anywhere.
    kOpen = 16,   // '{'
    kClose = 32,  // '}'
    kSemicolon = 64,
};

// The bits of what `text` holds.
unsigned LettersOf(std::string_view text);

}  // namespace word_letters
