// Narrow strings and COM strings through the ANSI code page (UTF-8).
#include <gtest/gtest.h>

#include <string>

#include "platform/com/CodePage.h"
#include "platform/kernel/Modules.h"
#include "tests/platform/com/ComTestSupport.h"

namespace com_test {
namespace {

struct CRoundTripRow {
    const char* m_what;
    // Both texts are string objects rather than plain pointers, so the row with an embedded NUL
    // keeps its full length.
    std::string m_narrow;
    std::u16string m_wide;
};

TEST(CodePageTest, ValidTextConvertsBothWaysUnchanged) {
    const CRoundTripRow rows[] = {
        {"ASCII", "if (a) b();", u"if (a) b();"},
        {"two-byte form", "caf\xC3\xA9", u"caf\u00e9"},
        {"three-byte form", "\xE2\x82\xAC 5", u"\u20ac 5"},
        {"outside the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"empty", "", u""},
    };
    for (const CRoundTripRow& row : rows) {
        SCOPED_TRACE(row.m_what);
        EXPECT_EQ(platform::WideFromNarrow(row.m_narrow), row.m_wide);
        EXPECT_EQ(platform::NarrowFromWide(row.m_wide), row.m_narrow);
        // The wrapper frees the COM string at the end of each pass. Even the empty row must give a
        // string that is not null.
        CBstr text(platform::BstrFromNarrow(row.m_narrow));
        ASSERT_NE(text.Get(), nullptr);
        // The length counts UTF-16 units, so the character outside the basic plane, four bytes in
        // UTF-8, counts as 2.
        EXPECT_EQ(SysStringLen(text.Get()), row.m_wide.size());
        EXPECT_EQ(text.Narrow(), row.m_narrow);
    }
}

// Replacement loses the original, so a row holds for one direction. The surrogate test feeds
// m_wide in and the UTF-8 test feeds m_narrow in.
struct CBrokenRow {
    const char* m_what;
    std::u16string m_wide;
    std::string m_narrow;
};

TEST(CodePageTest, UnpairedSurrogatesBecomeReplacementCharacters) {
    // Some literals are split because a hex escape runs on through following hex digits: a "b"
    // straight after \xD800 would become part of the number. In the row with two highs, the first
    // has no partner and is replaced, while the second pairs with the low one to give U+10000, or
    // F0 90 80 80.
    const CBrokenRow rows[] = {
        {"lone high",
         u"a\xD800"
         u"b",
         "a\xEF\xBF\xBD"
         "b"},
        {"lone low", u"\xDC00", "\xEF\xBF\xBD"},
        {"high at the end", u"x\xDBFF", "x\xEF\xBF\xBD"},
        {"two highs then a low", u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
        {"low before high", u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const CBrokenRow& row : rows) {
        SCOPED_TRACE(row.m_what);
        EXPECT_EQ(platform::NarrowFromWide(row.m_wide), row.m_narrow);
    }
}

TEST(CodePageTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // The number of replacements depends on where a sequence goes wrong. E2 82 is a valid
    // beginning, so its two bytes share one replacement. In ED A0 80 the second byte may not
    // follow ED, so each of the three bytes gets its own.
    const CBrokenRow rows[] = {
        {"cut-off sequence", u"\xFFFD", "\xC3"},
        {"cut off before ASCII",
         u"\xFFFD"
         u"a",
         "\xE2\x82"
         "a"},
        {"overlong slash", u"\xFFFD\xFFFD", "\xC0\xAF"},
        {"encoded surrogate", u"\xFFFD\xFFFD\xFFFD", "\xED\xA0\x80"},
        {"past U+10FFFF", u"\xFFFD\xFFFD\xFFFD\xFFFD", "\xF4\x90\x80\x80"},
        {"lone continuation",
         u"a\xFFFD"
         u"b",
         "a\x80"
         "b"},
        {"invalid lead", u"\xFFFD", "\xFF"},
    };
    for (const CBrokenRow& row : rows) {
        SCOPED_TRACE(row.m_what);
        EXPECT_EQ(platform::WideFromNarrow(row.m_narrow), row.m_wide);
    }
}

TEST(CodePageTest, PlatformCallsMeasureFillAndRefuse) {
    // -1: the NUL is converted and counted.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "caf\xC3\xA9", -1, nullptr, 0), 5);
    WCHAR wide[8] = {};
    // Six bytes go in, the NUL included, and five units come out, because the last letter shrinks
    // from two bytes to one unit.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "caf\xC3\xA9", -1, wide, 8), 5);
    EXPECT_EQ(std::u16string(wide), u"caf\u00e9");
    // With an explicit length of 1 no terminator is counted, so the answer is 3. The call below
    // passes -1 and gets 4.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20ac", 1, nullptr, 0, nullptr, nullptr), 3);
    char narrow[8] = {};
    // Starts as TRUE so that the check for FALSE proves the call wrote to it.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20ac", -1, narrow, 8, nullptr, &usedDefault), 4);
    EXPECT_EQ(std::string(narrow), "\xE2\x82\xAC");
    EXPECT_EQ(usedDefault, FALSE);

    // The last error is cleared before each failing call, so a code left by an earlier one can't
    // satisfy the check. Here three characters don't fit in two places, and the result is 0 rather
    // than a partial count.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    SetLastError(0);
    // A null source with a nonzero length is refused as a bad parameter.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, nullptr, 3, narrow, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// A null COM string converts to an empty narrow string, with no error to handle.
TEST(CodePageTest, NullComStringIsEmptyText) {
    EXPECT_EQ(platform::NarrowFromBstr(nullptr), "");
}

}  // namespace
}  // namespace com_test
