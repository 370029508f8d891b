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

// Sixteen bytes, and left uninitialised when made: room made for tokens costs no page
// until a token is written there.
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
};

// The column of `token` in `code`, the text it was cut from: 1-based, in bytes.
std::uint32_t ColumnOf(std::string_view code, const Token& token);

// The tokens of cleaned code, cut as a scan asks for them, numbered from the first; those
// before a token the scan will not look back past may be dropped. `::`, `->`, `&&`, `||` and
// `...` are one token; any other punctuation is one per byte.
class CTokenList {
public:
    // A string, as its closing '\0' ends a word at the end without a look at the size. The
    // code must outlive the list.
    explicit CTokenList(const std::string& code);

    // Cuts the next token and keeps it at the end of the list; false at the end of the code.
    // References to tokens kept may not outlive it: the room may move as it grows.
    bool CutNext();
    // Drops the tokens before number `first`, which must not be past those kept: a scan that
    // keeps only what it still reads keeps its tokens in a little room, in the cache, where a
    // file's tokens took a page for each 256.
    void DropBefore(std::size_t first);
    // The code not yet cut, up to its end.
    std::string_view Uncut() const { return {m_at, static_cast<std::size_t>(m_end - m_at)}; }
    // Passes the next `bytes` of the code without cutting them, counting their lines: a
    // function's body is looked at once (PassBody), and keeping its tokens would only touch
    // more pages. The bytes must end where a token starts.
    void Pass(std::size_t bytes);

    // The tokens numbered `from` up to `to`, none of them dropped.
    std::span<const Token> Kept(std::size_t from, std::size_t to) const {
        return {m_tokens.get() + (from - m_first), to - from};
    }
    // The number of tokens cut: the number the next one will have.
    std::size_t Size() const { return m_first + m_size; }
    // Token number `at`, not dropped.
    const Token& operator[](std::size_t at) const { return m_tokens[at - m_first]; }
    const Token* begin() const { return m_tokens.get(); }
    const Token* end() const { return m_tokens.get() + m_size; }

private:
    void Grow();

    const char* m_at;
    const char* m_end;
    std::uint32_t m_line = 1;
    std::unique_ptr<Token[]> m_tokens;  // those kept, from number m_first
    std::size_t m_capacity;
    std::size_t m_size = 0;
    std::size_t m_first = 0;
};

// Past the number whose token starts at `at` (a digit, or a '.' before one): digits,
// letters, dots, digit separators and the sign of an exponent.
const char* PastNumber(const char* at, const char* end);

// Past the word bytes from `at`; the byte at `end` must be none ('\0').
const char* PastWord(const char* at, const char* end);

// Every token of `code` at once.
CTokenList Tokenize(const std::string& code);

}  // namespace report
