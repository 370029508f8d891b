// Text made fit for the formats: where a text stops being UTF-8 (the first byte of the first
// ill-formed sequence, wherever it falls against the eight-byte steps over plain ASCII), and
// CSV fields quoted only when they must be.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "report/TextEscape.h"

namespace {

struct Utf8Case {
    std::string text;
    std::size_t firstBad;
};

TEST(FirstNonUtf8Test, FindsTheFirstIllFormedByte) {
    const std::string ascii = "int f(void) { return 0; }\n";
    const std::string euro = "\xE2\x82\xAC";
    const std::vector<Utf8Case> cases{
        {"", 0},
        {ascii, ascii.size()},
        {"\xFF" + ascii, 0},
        {"1234567\xFF" + ascii, 7},
        {"12345678\xFF", 8},
        {ascii + "\xC3", ascii.size()},                             // cut short at the end
        {ascii.substr(0, 6) + euro + ascii, 6 + 3 + ascii.size()},  // a character across a step
        {ascii.substr(0, 6) + euro + ascii + "\xC0\x80", 6 + 3 + ascii.size()},  // overlong
        {ascii + "\xED\xA0\x80" + ascii, ascii.size()},                          // a surrogate
    };
    for (const Utf8Case& example : cases) {
        EXPECT_EQ(report::FirstNonUtf8(example.text), example.firstBad)
            << testing::PrintToString(example.text);
    }
}

// At every place of the steps of 32 and of 8 bytes, and after a good character there.
TEST(FirstNonUtf8Test, FindsABadByteAtEveryPlace) {
    for (std::size_t at = 0; at < 70; ++at) {
        std::string text(70, 'x');
        text[at] = '\xFF';
        EXPECT_EQ(report::FirstNonUtf8(text), at);
        text.replace(at, 1, "\xC3\xA9\xFF");
        EXPECT_EQ(report::FirstNonUtf8(text), at + 2);
    }
}

TEST(AppendCsvFieldTest, QuotesOnlyFieldsThatNeedIt) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ns::f", "ns::f"},
        {"", ""},
        {"operator,", "\"operator,\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\rb", "\"a\rb\""},
        {"a\nb", "\"a\nb\""},
    };
    for (const auto& [field, written] : cases) {
        std::string row = "x,";
        report::AppendCsvField(row, field);
        EXPECT_EQ(row, "x," + written) << testing::PrintToString(field);
    }
}

}  // namespace
