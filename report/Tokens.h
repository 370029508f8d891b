// The tokens of cleaned code (CleanSource): words, numbers, literals and punctuation, each
// with its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "report/WordBytes.h"

namespace report {

enum class TokenKind : std::uint8_t { kWord, kNumber, kLiteral, kPunctuation };

// Sixteen bytes: the token list of a large file is written once and read often, and every
// page of it is a fault to take. Left uninitialised when made, so that room made for
// tokens costs no page until a token is written there.
struct Token {
    const char* start;  // in the code given to Tokenize
    std::uint32_t size;
    std::uint32_t line;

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
// The tokens of a text, in room made once for the most that it can hold.
class CTokenList {
public:
    std::span<const Token> All() const { return {m_tokens.get(), m_size}; }
    std::size_t Size() const { return m_size; }
    const Token& operator[](std::size_t at) const { return m_tokens[at]; }
    const Token* begin() const { return m_tokens.get(); }
    const Token* end() const { return m_tokens.get() + m_size; }

private:
    friend CTokenList Tokenize(const std::string& code);

    std::unique_ptr<Token[]> m_tokens;
    std::size_t m_size = 0;
};

// A string, as its closing '\0' ends a word at the end without a look at the size.
CTokenList Tokenize(const std::string& code);

}  // namespace report
