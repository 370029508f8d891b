// The tokens of cleaned code (CleanSource): words, numbers, literals and punctuation, each
// with its line and column.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace report {

enum class TokenKind : std::uint8_t { kWord, kNumber, kLiteral, kPunctuation };

struct Token {
    std::string_view text;  // a view into the code given to Tokenize
    std::uint32_t line = 0;
    std::uint32_t column = 0;  // 1-based, in bytes
    TokenKind kind = TokenKind::kPunctuation;

    bool Is(std::string_view what) const { return text == what; }
};

// `::`, `->`, `&&`, `||` and `...` are one token; any other punctuation is one per byte.
std::vector<Token> Tokenize(std::string_view code);

}  // namespace report
