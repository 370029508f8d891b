// Lines picked out of a text the way an editor selection picks them.
#include <gtest/gtest.h>

#include <string>

#include "cli/LineSelection.h"

namespace {

using namespace std::string_literals;

// Runs a table of texts and line ranges through SelectLines and compares the bytes it returns,
// then checks the line counter and the range check on their own. Ranges count from 1 and include
// both ends, and a row without a selection expects the whole range to be refused.
struct SelectionCase {
    const char* name;
    std::string text;
    cli::LineRange range;
    std::optional<std::string> selected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SelectionCase& test, std::ostream* stream) {
    *stream << test.name;
}

class LineSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(LineSelection, TakesWholeLinesWithTheirEnds) {
    const SelectionCase& test = GetParam();
    // The view is compared while test.text, which the parameter owns, is still alive.
    const std::optional<std::string_view> selected = cli::SelectLines(test.text, test.range);
    // Stops on a mismatch, so neither optional is read below without a value.
    ASSERT_EQ(selected.has_value(), test.selected.has_value());
    if (test.selected) {
        EXPECT_EQ(std::string(*selected), *test.selected);
    }
}

// {2, 3} on a text of two lines gives nothing at all, not the one line that exists. The byte case
// needs the s suffix, because a plain literal would end at its NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, LineSelection,
    ::testing::Values(SelectionCase{"First", "a\nb\nc\n", {1, 1}, "a\n"},
                      SelectionCase{"Middle", "a\nb\nc\n", {2, 2}, "b\n"},
                      SelectionCase{"All", "a\nb\nc\n", {1, 3}, "a\nb\nc\n"},
                      SelectionCase{"LastWithoutEnd", "a\nb\nc", {2, 3}, "b\nc"},
                      SelectionCase{"CarriageReturnsStay", "a\r\nb\r\n", {2, 2}, "b\r\n"},
                      SelectionCase{"EmptyLineCounts", "a\n\nb\n", {2, 2}, "\n"},
                      SelectionCase{
                          "BytesPassThrough", "x\n\0\xff\xfe\n"s, {2, 2}, "\0\xff\xfe\n"s},
                      SelectionCase{"PastTheEnd", "a\nb\n", {2, 3}, std::nullopt},
                      SelectionCase{"StartsPastTheEnd", "a\nb\n", {3, 3}, std::nullopt},
                      SelectionCase{"EmptyText", "", {1, 1}, std::nullopt}),
    [](const ::testing::TestParamInfo<SelectionCase>& param) {
        return std::string(param.param.name);
    });

TEST(LineCount, CountsAnUnendedLastLine) {
    EXPECT_EQ(cli::CountLines(""), 0u);
    EXPECT_EQ(cli::CountLines("a"), 1u);
    EXPECT_EQ(cli::CountLines("a\n"), 1u);
    // The empty line in the middle counts as well, which makes three.
    EXPECT_EQ(cli::CountLines("a\n\nb"), 3u);
}

// A range of one line is accepted, so the end may equal the start but not come before it.
TEST(LineRangeCheck, RefusesLineZeroAndReversedRanges) {
    EXPECT_EQ(cli::CheckLineRange({1, 1}), "");
    EXPECT_EQ(cli::CheckLineRange({3, 9}), "");
    EXPECT_EQ(cli::CheckLineRange({0, 4}), "lines are numbered from 1");
    EXPECT_EQ(cli::CheckLineRange({5, 4}), "the range ends before it starts");
}

}  // namespace
