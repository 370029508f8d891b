// The tokens of cleaned code (CleanSource): words, numbers, literals and punctuation, each
// with its line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/WordBytes.h"

namespace report {

enum class TokenKind : std::uint8_t { kWord, kNumber, kLiteral, kPunctuation };

// Sixteen bytes: the token list of a large file is written once and read often, and every
// page of it is a fault to take.
struct Token {
    const char* start = nullptr;  // in the code given to Tokenize
    std::uint32_t size = 0;
    std::uint32_t line = 0;

    std::string_view Text() const { return {start, size}; }
    bool Is(std::string_view what) const { return Text() == what; }
    // The kind follows from the first bytes, as Tokenize cut the token by them.
    TokenKind Kind() const {
        const char first = start[0];
        if (IsDigit(first) || (first == '.' && size > 1 && IsDigit(start[1]))) {
            return TokenKind::kNumber;
        }
        if (IsWordChar(first)) {
            return TokenKind::kWord;
        }
        return first == '"' || first == '\'' ? TokenKind::kLiteral : TokenKind::kPunctuation;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
};

// The column of `token` in `code`, the text it was cut from: 1-based, in bytes.
std::uint32_t ColumnOf(std::string_view code, const Token& token);

// `::`, `->`, `&&`, `||` and `...` are one token; any other punctuation is one per byte.
// A string, as its closing '\0' ends a word at the end without a look at the size.
std::vector<Token> Tokenize(const std::string& code);

}  // namespace report
