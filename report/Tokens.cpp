#include "report/Tokens.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "analysis/LineEnds.h"
#include "report/WordBytes.h"

namespace report {
namespace {

enum class ByteClass : std::uint8_t { kOther, kLineEnd, kBlank, kWord, kDigit, kQuote, kJoining };

// What each byte may start; kJoining: punctuation that may join the next bytes (`::`).
constexpr std::array<ByteClass, 256> kByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (std::size_t byte = 0; byte < classes.size(); ++byte) {
        if (kWordBytes[byte]) {
            classes[byte] = byte >= '0' && byte <= '9' ? ByteClass::kDigit : ByteClass::kWord;
        }
    }
    const auto set = [&](std::string_view bytes, ByteClass byteClass) {
        for (const char c : bytes) {
            classes[static_cast<unsigned char>(c)] = byteClass;
        }
    };
    set(" \t\r\f\v", ByteClass::kBlank);
    set("\n", ByteClass::kLineEnd);
    set("\"'", ByteClass::kQuote);
    set(":-&|.", ByteClass::kJoining);
    return classes;
}();

ByteClass ClassOf(char c) {
    return kByteClasses[static_cast<unsigned char>(c)];
}

// Past the whole blocks of spaces, tabs and line ends from `at`, counting the lines.
const char* PastBlankBlocks(const char* at, const char* end, std::uint32_t& line) {
    constexpr std::uint64_t kAll = ~std::uint64_t{0};
    for (; end - at >= static_cast<std::ptrdiff_t>(sizeof(ByteBlock)); at += sizeof(ByteBlock)) {
        const ByteBlock bytes = LoadBlock(at);
        const ByteBlock ends = bytes == Splat('\n');
        const auto blanks = Halves(ends | (bytes == Splat(' ')) | (bytes == Splat('\t')));
        if ((blanks[0] & blanks[1]) != kAll) {
            break;
        }
        line += static_cast<std::uint32_t>(SumOfBytes(ends & Splat(1)));
    }
    return at;
}

bool EightSpacesAt(const char* at) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes == kSpaces;
}

// Past the blanks and line ends from `at`. Blanked comments and branches leave long runs,
// which go a block at a time; a look at eight bytes first keeps that off the short ones.
const char* PastBlanks(const char* at, const char* end, std::uint32_t& line) {
    while (true) {
        if (end - at >= static_cast<std::ptrdiff_t>(sizeof(std::uint64_t)) && EightSpacesAt(at)) {
            at = PastBlankBlocks(at + sizeof(std::uint64_t), end, line);
        }
        // The string's closing '\0' is no blank.
        while (ClassOf(*at) == ByteClass::kBlank) {
            ++at;
        }
        if (*at != '\n') {
            return at;
        }
        ++line;
        ++at;
    }
}

// The length of the punctuation at `at`: `::`, `->`, `&&`, `||` and `...` are one token.
std::size_t PunctuationLength(const char* at) {
    switch (at[0]) {
        case ':':
            return at[1] == ':' ? 2 : 1;
        case '-':
            return at[1] == '>' ? 2 : 1;
        case '&':
            return at[1] == '&' ? 2 : 1;
        case '|':
            return at[1] == '|' ? 2 : 1;
        default:
            return at[1] == '.' && at[2] == '.' ? 3 : 1;
    }
}

}  // namespace

const char* PastNumber(const char* at, const char* end) {
    const char* past = at + 1;
    while (past < end) {
        const char c = *past;
        const char before = past[-1];
        const bool exponentSign = (c == '+' || c == '-') && (before == 'e' || before == 'E' ||
                                                             before == 'p' || before == 'P');
        if (IsWordChar(c) || c == '.' || c == '\'' || exponentSign) {
            ++past;
        } else {
            break;
        }
    }
    return past;
}

// A block at a time while a whole block is left: a loop by byte would be mispredicted at
// the end of each word.
const char* PastWord(const char* at, const char* end) {
    for (; end - at >= static_cast<std::ptrdiff_t>(sizeof(ByteBlock)); at += sizeof(ByteBlock)) {
        if (const std::size_t first = FirstSetByte(~WordBytesOf(LoadBlock(at)));
            first < sizeof(ByteBlock)) {
            return at + first;
        }
    }
    // The string's closing '\0' is no word byte.
    while (IsWordChar(*at)) {
        ++at;
    }
    return at;
}

// Room for a few pages of tokens: a statement's, as the scanner keeps them, seldom needs more.
constexpr std::size_t kFirstRoom = 1024;

CTokenList::CTokenList(const std::string& code)
    : m_at(code.data()),
      m_end(code.data() + code.size()),
      m_tokens(new Token[kFirstRoom]),
      m_capacity(kFirstRoom) {}

void CTokenList::Grow() {
    std::unique_ptr<Token[]> larger(new Token[2 * m_capacity]);
    std::copy(m_tokens.get(), m_tokens.get() + m_size, larger.get());
    m_tokens = std::move(larger);
    m_capacity *= 2;
}

void CTokenList::DropBefore(std::size_t first) {
    const std::size_t dropped = first - m_first;
    if (dropped == 0) {
        return;
    }
    std::copy(m_tokens.get() + dropped, m_tokens.get() + m_size, m_tokens.get());
    m_size -= dropped;
    m_first = first;
}

bool CTokenList::CutNext() {
    // Worked on in locals, which stay in registers, and stored back once.
    const char* at = m_at;
    std::uint32_t line = m_line;
    const char* const end = m_end;
    // Reading one byte past the end finds the string's closing '\0', which ends every run.
    while (at < end) {
        const char* const start = at;
        const std::uint32_t startLine = line;
        switch (ClassOf(*at)) {
            case ByteClass::kLineEnd:
            case ByteClass::kBlank:
                at = PastBlanks(at, end, line);
                continue;
            case ByteClass::kWord:
                at = PastWord(at + 1, end);
                break;
            case ByteClass::kDigit:
                at = PastNumber(at, end);
                break;
            case ByteClass::kJoining:
                if (at[0] == '.' && IsDigit(at[1])) {
                    at = PastNumber(at, end);
                } else {
                    at += PunctuationLength(at);
                }
                break;
            case ByteClass::kQuote: {
                // The cleaner blanked the contents and keeps only quotes that pair.
                const void* close =
                    std::memchr(at + 1, *at, static_cast<std::size_t>(end - at - 1));
                at = close == nullptr ? end : static_cast<const char*>(close) + 1;
                // A raw string's blanked contents may hold line ends.
                for (const char* lineEnd = start;
                     (lineEnd = static_cast<const char*>(std::memchr(
                          lineEnd, '\n', static_cast<std::size_t>(at - lineEnd)))) != nullptr;
                     ++lineEnd) {
                    ++line;
                }
                break;
            }
            case ByteClass::kOther:
                ++at;
                break;
        }
        if (m_size == m_capacity) {
            Grow();
        }
        m_tokens[m_size++] = {start, static_cast<std::uint32_t>(at - start), startLine};
        // The one space that most often stands between two tokens is passed here, without a
        // dispatch of its own. The string's closing '\0' is no space.
        if (*at == ' ' && ClassOf(at[1]) != ByteClass::kBlank &&
            ClassOf(at[1]) != ByteClass::kLineEnd) {
            ++at;
        }
        m_at = at;
        m_line = line;
        return true;
    }
    m_at = at;
    m_line = line;
    return false;
}

void CTokenList::Pass(std::size_t bytes) {
    m_line += static_cast<std::uint32_t>(CountLineEnds({m_at, bytes}));
    m_at += bytes;
}

CTokenList Tokenize(const std::string& code) {
    CTokenList tokens(code);
    while (tokens.CutNext()) {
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
