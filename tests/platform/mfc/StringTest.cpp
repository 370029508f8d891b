/*
 * Checks the CString results that callers depend on exactly: formatting, searching, joining,
 * comparing and loading from string resources.
 */
#include "platform/mfc/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CStringTest, FormatPadsAndNeverCuts) {
    struct Case {
        int value;
        const char* expected;
    };
    // The width 3 is a minimum: 7 gets two blanks, -5 gets one because the sign counts, and 1234
    // keeps all its digits.
    const Case cases[] = {
        {7, "  7"}, {10, " 10"}, {11, " 11"}, {123, "123"}, {1234, "1234"}, {-5, " -5"}, {0, "  0"},
    };
    for (const Case& row : cases) {
        CString text;
        text.Format("%3d", row.value);
        EXPECT_STREQ(text, row.expected) << row.value;
        EXPECT_EQ(text.GetLength(), static_cast<int>(std::string(row.expected).size()));
    }
}

TEST(CStringTest, FormatLongerThanAnyFixedBuffer) {
    const std::string word(5000, 'x');
    CString text;
    text.Format("<%s>", word.c_str());
    // 5000 letters and two brackets, so the closing one is at index 5001.
    EXPECT_EQ(text.GetLength(), 5002);
    EXPECT_EQ(text.GetAt(5001), '>');
}

TEST(CStringTest, FindsPartsAndCharacters) {
    const CString text("a\tb\r\nc");
    // The tab is at index 1 and "\r\n" at 3 and 4. A search from 4 misses the pair, and a start
    // beyond the end finds nothing.
    EXPECT_EQ(text.Find('\t'), 1);
    EXPECT_EQ(text.Find("\r\n"), 3);
    EXPECT_EQ(text.Find("\r\n", 4), -1);
    EXPECT_EQ(text.Find('z'), -1);
    EXPECT_EQ(text.Find('a', 99), -1);
}

TEST(CStringTest, ConcatenatesAndCompares) {
    const CString mail = "mailto:" + CString("someone@example.org");
    EXPECT_STREQ(mail, "mailto:someone@example.org");
    EXPECT_TRUE(mail == "mailto:someone@example.org");
    // The result is exactly -1 or 1, not just a number with that sign.
    EXPECT_EQ(CString("a").Compare("b"), -1);
    EXPECT_EQ(CString("b").Compare("a"), 1);
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_FALSE(mail.IsEmpty());
    CString joined = "x";
    joined += CString("y");
    joined += 'z';
    EXPECT_STREQ(joined + "!", "xyz!");
}

TEST(CStringTest, LoadsFromTheCurrentModulesResources) {
    CString text = "unchanged";
    EXPECT_TRUE(text.LoadString(2));
    EXPECT_STREQ(text, "a longer string of the program");
    // A failed load leaves the earlier text in place.
    EXPECT_FALSE(text.LoadString(77));
    EXPECT_STREQ(text, "a longer string of the program");
}

}  // namespace
