// The letters and marks a line holds, as the line index filters its searches by them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/WordLetters.h"

namespace {

using word_letters::kClose;
using word_letters::kDo;
using word_letters::kIf;
using word_letters::kOpen;
using word_letters::kSemicolon;
using word_letters::kSwitch;
using word_letters::kWhile;

struct LettersRow {
    std::string text;
    std::size_t length;  // the view's length, a prefix of `text`
    unsigned letters;
};

// A line views the parsed text, and nothing past its last byte may count or be read: each view
// is taken where the text goes on, and from a block of exactly its length (where the sanitizer
// build sees any read past it).
TEST(WordLettersTest, ReadsTheViewAloneShortOrLong) {
    const LettersRow rows[] = {
        {"if (a)", 6, kIf},
        {"do {", 4, kDo | kOpen},
        {"} while (b);", 12, kClose | kWhile | kSemicolon},
        {"switch (c) { case 1: f(); }", 27, kSwitch | kOpen | kClose | kSemicolon},
        // A pair across the blocks of a long line.
        {"aaaaaaaaaaaaaaai", 16, 0},
        {"aaaaaaaaaaaaaaaif (x)", 21, kIf},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaawhile", 34, kWhile},
        // The byte after the view is no part of it: a first letter at its end begins no word.
        {"aaaaaaaaaaaaaaaaaaaif", 20, 0},
        {"dif", 2, 0},
        {"aaaaaaaaaaaaaaaaaaaaaa{", 22, 0},
    };
    for (const LettersRow& row : rows) {
        const std::string_view view(row.text.data(), row.length);
        EXPECT_EQ(row.letters, word_letters::LettersOf(view)) << view;
        const auto block = std::make_unique<char[]>(row.length);
        std::memcpy(block.get(), view.data(), row.length);
        EXPECT_EQ(row.letters, word_letters::LettersOf(std::string_view(block.get(), row.length)))
            << view << ", alone";
    }
}

}  // namespace
