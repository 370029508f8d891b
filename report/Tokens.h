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

// The tokens of cleaned code, cut as a scan asks for them into room made once for the most
// that the code can hold. `::`, `->`, `&&`, `||` and `...` are one token; any other
// punctuation is one per byte.
class CTokenList {
public:
    // A string, as its closing '\0' ends a word at the end without a look at the size. The
    // code must outlive the list.
    explicit CTokenList(const std::string& code);

    // Cuts the next token and keeps it at the end of the list; false at the end of the code.
    bool CutNext();
    // The code not yet cut, up to its end.
    std::string_view Uncut() const { return {m_at, static_cast<std::size_t>(m_end - m_at)}; }
    // Passes the next `bytes` of the code without cutting them, counting their lines: a
    // function's body is looked at once (PassBody), and keeping its tokens would only touch
    // more pages. The bytes must end where a token starts.
    void Pass(std::size_t bytes);

    std::span<const Token> All() const { return {m_tokens.get(), m_size}; }
    std::size_t Size() const { return m_size; }
    const Token& operator[](std::size_t at) const { return m_tokens[at]; }
    const Token* begin() const { return m_tokens.get(); }
    const Token* end() const { return m_tokens.get() + m_size; }

private:
    const char* m_at;
    const char* m_end;
    std::uint32_t m_line = 1;
    std::unique_ptr<Token[]> m_tokens;
    std::size_t m_size = 0;
};

// Past the number whose token starts at `at` (a digit, or a '.' before one): digits,
// letters, dots, digit separators and the sign of an exponent.
const char* PastNumber(const char* at, const char* end);

// Past the word bytes from `at`; the byte at `end` must be none ('\0').
const char* PastWord(const char* at, const char* end);

// Every token of `code` at once.
CTokenList Tokenize(const std::string& code);

}  // namespace report
