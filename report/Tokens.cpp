#include "report/Tokens.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "report/WordBytes.h"

namespace report {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::array<std::string_view, 5> kLongPunctuation{"::", "->", "&&", "||", "..."};

// The length of a number starting at `at`: digits, letters, dots, digit separators and
// the sign of an exponent.
std::size_t NumberLength(std::string_view code, std::size_t at) {
    std::size_t end = at + 1;
    while (end < code.size()) {
        const char c = code[end];
        const char before = code[end - 1];
        const bool exponentSign = (c == '+' || c == '-') && (before == 'e' || before == 'E' ||
                                                             before == 'p' || before == 'P');
        if (IsWordChar(c) || c == '.' || c == '\'' || exponentSign) {
            ++end;
        } else {
            break;
        }
    }
    return end - at;
}

bool EightSpacesAt(std::string_view code, std::size_t at) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, code.data() + at, sizeof bytes);
    return bytes == kSpaces;
}

}  // namespace

std::vector<Token> Tokenize(std::string_view code) {
    std::vector<Token> tokens;
    // Room for the most tokens the code can hold, one a byte, made once: growing by
    // doubling touches every page of each larger copy, and pages never written cost
    // nothing.
    tokens.reserve(code.size());
    std::uint32_t line = 1;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < code.size()) {
        const char c = code[at];
        if (c == '\n') {
            ++line;
            lineStart = ++at;
            continue;
        }
        if (c == ' ') {
            // Blanked comments and branches leave long runs of spaces: eight at a time.
            ++at;
            while (at + sizeof(std::uint64_t) <= code.size() && EightSpacesAt(code, at)) {
                at += sizeof(std::uint64_t);
            }
            continue;
        }
        if (c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++at;
            continue;
        }
        Token token;
        token.line = line;
        token.column = static_cast<std::uint32_t>(at - lineStart + 1);
        std::size_t length = 1;
        if (IsDigit(c) || (c == '.' && at + 1 < code.size() && IsDigit(code[at + 1]))) {
            token.kind = TokenKind::kNumber;
            length = NumberLength(code, at);
        } else if (IsWordChar(c)) {
            token.kind = TokenKind::kWord;
            while (at + length < code.size() && IsWordChar(code[at + length])) {
                ++length;
            }
        } else if (c == '"' || c == '\'') {
            // The cleaner blanked the contents and keeps only quotes that pair.
            token.kind = TokenKind::kLiteral;
            const std::size_t close = code.find(c, at + 1);
            length = (close == std::string_view::npos ? code.size() : close + 1) - at;
        } else if (c == ':' || c == '-' || c == '&' || c == '|' || c == '.') {
            for (const std::string_view punctuation : kLongPunctuation) {
                if (code.substr(at, punctuation.size()) == punctuation) {
                    length = punctuation.size();
                    break;
                }
            }
        }
        token.text = code.substr(at, length);
        tokens.push_back(token);
        // A raw string's blanked contents may hold line ends.
        if (token.kind == TokenKind::kLiteral) {
            for (std::size_t position = at; position < at + length; ++position) {
                if (code[position] == '\n') {
                    ++line;
                    lineStart = position + 1;
                }
            }
        }
        at += length;
    }
    return tokens;
}

}  // namespace report
