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
    std::size_t at = 0;
    while (at < code.size()) {
        const char c = code[at];
        if (c == '\n') {
            ++line;
            ++at;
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
        std::size_t length = 1;
        const bool literal = c == '"' || c == '\'';
        if (IsDigit(c) || (c == '.' && at + 1 < code.size() && IsDigit(code[at + 1]))) {
            length = NumberLength(code, at);
        } else if (IsWordChar(c)) {
            while (at + length < code.size() && IsWordChar(code[at + length])) {
                ++length;
            }
        } else if (literal) {
            // The cleaner blanked the contents and keeps only quotes that pair.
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
        tokens.push_back({code.data() + at, static_cast<std::uint32_t>(length), line});
        // A raw string's blanked contents may hold line ends.
        if (literal) {
            for (std::size_t position = at; position < at + length; ++position) {
                if (code[position] == '\n') {
                    ++line;
                }
            }
        }
        at += length;
    }
    return tokens;
}

std::uint32_t ColumnOf(std::string_view code, const Token& token) {
    const std::string_view before =
        code.substr(0, static_cast<std::size_t>(token.start - code.data()));
    const std::size_t lineEnd = before.rfind('\n');
    const std::size_t lineStart = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
    return static_cast<std::uint32_t>(before.size() - lineStart + 1);
}

}  // namespace report
