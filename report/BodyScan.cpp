#include "report/BodyScan.h"

#include <algorithm>
#include <cstring>

#include "report/Tokens.h"
#include "report/WordBytes.h"

namespace report {
namespace {

// Whether the token that the byte at `at` starts may matter to a body: a brace, `?`, a
// literal (which may hold anything the cleaner left), `&&` or `||`, a number (which takes in
// the letters and quotes after it), or a word that may be one of CountsForCcn's. The other
// bytes are in tokens that matter to none: passing them needs no cut between tokens. A
// number that starts with a dot ends where it would from the digit after it.
bool Matters(const char* at) {
    const char c = at[0];
    switch (c) {
        case '{':
        case '}':
        case '?':
        case '&':
        case '|':
        case '"':
        case '\'':
            return true;
        default:
            break;
    }
    if (!IsWordChar(c) || IsWordChar(at[-1])) {
        return false;
    }
    const char next = at[1];
    return IsDigit(c) || (c == 'i' && next == 'f') || (c == 'f' && next == 'o') ||
           (c == 'c' && next == 'a') || (c == 'w' && next == 'h');
}

// Matters for each byte of the block at `at`, which reads the bytes before and after it.
ByteBlock MattersInBlock(const char* at) {
    const ByteBlock bytes = LoadBlock(at);
    const ByteBlock next = LoadBlock(at + 1);
    const ByteBlock wordStart = WordBytesOf(bytes) & ~WordBytesOf(LoadBlock(at - 1));
    const ByteBlock digit = bytes - Splat('0') < Splat(10);
    const ByteBlock keyword = ((bytes == Splat('i')) & (next == Splat('f'))) |
                              ((bytes == Splat('f')) & (next == Splat('o'))) |
                              ((bytes == Splat('c')) & (next == Splat('a'))) |
                              ((bytes == Splat('w')) & (next == Splat('h')));
    const ByteBlock punctuation = (bytes == Splat('{')) | (bytes == Splat('}')) |
                                  (bytes == Splat('?')) | (bytes == Splat('&')) |
                                  (bytes == Splat('|')) | (bytes == Splat('"')) |
                                  (bytes == Splat('\''));
    return punctuation | (wordStart & (digit | keyword));
}

// The first byte from `at` that matters, or `end`: a block at a time while the block and the
// byte after it lie before the string's '\0'.
const char* NextThatMatters(const char* at, const char* end) {
    for (; end - at >= static_cast<std::ptrdiff_t>(sizeof(ByteBlock)); at += sizeof(ByteBlock)) {
        if (const std::size_t first = FirstSetByte(MattersInBlock(at)); first < sizeof(ByteBlock)) {
            return at + first;
        }
    }
    while (at < end && !Matters(at)) {
        ++at;
    }
    return at;
}

// The words that add a way through a function.
bool CountsForCcn(std::string_view word) {
    return word == "if" || word == "for" || word == "case" || word == "while" || word == "catch";
}

}  // namespace

std::size_t PassBody(std::string_view body, BodyFigures& figures) {
    const char* const end = body.data() + body.size();
    std::int64_t depth = 0;
    for (const char* at = NextThatMatters(body.data(), end); at < end;
         at = NextThatMatters(at, end)) {
        switch (const char c = *at) {
            case '{':
                figures.deepest = std::max(figures.deepest, ++depth);
                ++at;
                break;
            case '}':
                if (depth == 0) {
                    return static_cast<std::size_t>(at - body.data());
                }
                --depth;
                ++at;
                break;
            case '?':
                ++figures.ccn;
                ++at;
                break;
            case '&':
            case '|':
                // As the tokens pair them: `&&&` is `&&` and `&`.
                if (at[1] == c) {
                    ++figures.ccn;
                    ++at;
                }
                ++at;
                break;
            case '"':
            case '\'': {
                const void* close = std::memchr(at + 1, c, static_cast<std::size_t>(end - at - 1));
                if (close == nullptr) {
                    return std::string_view::npos;
                }
                at = static_cast<const char*>(close) + 1;
                break;
            }
            default:
                if (IsDigit(c)) {
                    at = PastNumber(at, end);
                } else {
                    const char* const past = PastWord(at + 1, end);
                    figures.ccn += CountsForCcn({at, static_cast<std::size_t>(past - at)}) ? 1 : 0;
                    at = past;
                }
                break;
        }
    }
    return std::string_view::npos;
}

}  // namespace report
