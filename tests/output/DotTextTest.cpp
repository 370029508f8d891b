// Making any bytes fit for a DOT label: valid UTF-8, and cut on a character's boundary.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "output/DotText.h"

namespace {

// Three bytes that make one character, the mark put in place of a byte that cannot stay.
const std::string kR = "\xEF\xBF\xBD";  // U+FFFD

TEST(DotTextTest, ValidUtf8ReplacesEveryByteThatStartsNoCharacter) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // A bad sequence is replaced byte by byte, not as a whole: the three bytes E0 80 AF give three
    // marks. A tab becomes a space, while other control characters, NUL included, become marks.
    // The NUL is appended as a char, because a string built from a literal would end before it.
    const Case cases[] = {
        {"Ascii", "if (a)", "if (a)"},
        {"TwoThreeAndFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"Latin1", "caf\xE9!", "caf" + kR + "!"},
        {"LoneContinuation", "\x80", kR},
        {"Overlong", "\xC0\xAF", kR + kR},
        {"OverlongThreeBytes", "\xE0\x80\xAF", kR + kR + kR},
        {"Surrogate", "\xED\xA0\x80", kR + kR + kR},
        {"PastTheLastCodePoint", "\xF4\x90\x80\x80", kR + kR + kR + kR},
        {"CutShortAtTheEnd", "a\xE2\x82", "a" + kR + kR},
        {"TabAndControls", std::string("\t\x01\x7F") + '\0', " " + kR + kR + kR},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ValidUtf8(test.bytes), test.text) << test.name;
    }
}

TEST(DotTextTest, ShortenedCutsOnACharacterAndEndsWithAnEllipsis) {
    struct Case {
        std::string text;
        std::size_t most;
        std::string shortened;
    };
    // The limit counts characters, not bytes, and the ellipsis is one of them. Four two-byte
    // letters with a limit of 3 keep two letters and the ellipsis, while three letters, six bytes,
    // stay whole.
    const std::string e = "\xC3\xA9";
    const std::string ellipsis = "\xE2\x80\xA6";
    const Case cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "ab" + ellipsis},
        {e + e + e, 3, e + e + e},
        {e + e + e + e, 3, e + e + ellipsis},
        {"", 1, ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Shortened(test.text, test.most), test.shortened) << test.text;
    }
}

TEST(DotTextTest, DotEscapedKeepsWhatDotWouldReadOtherwise) {
    // The ampersand is escaped so that dot shows `&lt;` as written instead of decoding it to `<`.
    // Bare angle brackets stay as they are.
    EXPECT_EQ(DotEscaped("a\"b\\n&lt;<>"), "a\\\"b\\\\n&amp;lt;<>");
}

}  // namespace
