// How the parser turns the selected text into its prepared lines. The texts start no
// construct but if, so no construct step rewrites a line after preparation.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/LinePreparation.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::JoinLines;

struct LinesRow {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const LinesRow& row, std::ostream* out) {
    *out << row.name;
}

using LinePreparationTest = fixtures::CNodeListTableTest<LinesRow>;

TEST_P(LinePreparationTest, PreparesLines) {
    const LinesRow& row = GetParam();
    const std::vector<std::string> want = row.lines;
    const std::vector<std::string> got = fixtures::PrepareLines(row.text);
    EXPECT_EQ(want, got);
}

const LinesRow kRows[] = {
    {"CommentsTabsAndPreprocessorWithCrLf",
     "void CFoo::Bar(int x)\r\n"
     "{\r\n"
     "\t/* set up\r\n"
     "\t   the counter */\r\n"
     "\tint a = 0; // start\r\n"
     "#ifdef _DEBUG\r\n"
     "\tif (x)\r\n"
     "\t{\r\n"
     "\t\ta = 1; /* one */\r\n"
     "\t}\r\n"
     "}\r\n",
     {"void CFoo::Bar(int x)", "{", "int a = 0;", "if (x)", "{", "a = 1;", "}", "}"}},
    {"LineCommentAndCarriageReturnAfterTabs", "\t\tif (x) // check\r\n", {"if (x)"}},
    {"TabsRemovedOnlyBeforeTheFirstBlank", "  \tx;\n", {"\tx;"}},
    // Blanks at either end, and a tab at the end, which stays.
    {"BlanksTrimmedATrailingTabKept", "x;  \n  y;\n\tz;\t\n", {"x;", "y;", "z;\t"}},
    {"HashCutAfterTrimKeepsTheBlank", "x = 1; # y\n", {"x = 1; "}},
    {"PreprocessorLineAfterTabIsDropped", "a;\n\t#define N 3\nb;", {"a;", "b;"}},
    {"FirstLineCommentInStringKeepsTheRealComment",
     "printf(\"a // b\"); // note\n",
     {"printf(\"a // b\"); // note"}},
    {"LineCommentAfterSingleQuoteIsKept", "s = \"ab // c\n", {"s = \"ab // c"}},
    {"BlockCommentAtLineEnd", "x = 1; /* c */", {"x = 1;"}},
    {"BlockCommentAtLineEndBeforeCarriageReturn", "x = 1; /* c */\r\n", {"x = 1;"}},
    {"OnlyTheFirstBlockCommentOfALine", "a /* b */ c /* d */ e", {"a  c /* d */ e"}},
    {"BlockCommentInStringIsKept", "s = \"/*\"; x;\ny;", {"s = \"/*\"; x;", "y;"}},
    {"CommentOverFourLines",
     JoinLines({"a; /* open", "b;", "c;", "d; */ e;", "f;"}),
     {"a;", "e;", "f;"}},
    {"UnclosedCommentDropsEveryLaterLine", JoinLines({"a;", "/* open", "b;", "c; }"}), {"a;"}},
    {"CommentEndInStringLeavesCommentOpen",
     JoinLines({"/* open", "x = \"*/\";", "y;", "*/ z;"}),
     {"z;"}},
    {"CarriageReturnBlankAndCommentLinesAreDropped",
     "x;\n\r\n   \n// c\n/* d */\n\t\ny;",
     {"x;", "y;"}},
    {"CrLfLineEnds", "a;\r\nb;\r\nc;\r\n", {"a;", "b;", "c;"}},
    {"CarriageReturnsOnlyMakeOneLineCutAtTheFirst", "a;\rb;\rc;\r", {"a;"}},
    // Lines longer than the blocks of sixteen bytes they are read in: what a block before the
    // one with the line feed holds counts, what follows the line feed does not.
    {"CarriageReturnEarlyInALongLine",
     "x = 1;\r and more than sixteen bytes\nb; and a line as long after it\n",
     {"x = 1;", "b; and a line as long after it"}},
    {"CommentEarlyInALongLine",
     "x = 1; // a comment of more than sixteen bytes\ny;",
     {"x = 1;", "y;"}},
    {"HashLateInALongLine",
     "call(first, second, third); # x\ny;",
     {"call(first, second, third); ", "y;"}},
    {"CommentAfterTheLineFeedOfALongLine",
     "long_statement_one;\n// c, a comment line as long\n",
     {"long_statement_one;"}},
    {"LastLineWithoutLineFeed", "a;\nb;", {"a;", "b;"}},
    {"OneLineWithoutLineFeed", "a;", {"a;"}},
    {"EmptyText", "", {}},
    {"BlanksTabsAndLineBreaksOnly", "  \n\n\t \r\n", {}},
};

INSTANTIATE_TEST_SUITE_P(Texts, LinePreparationTest, ::testing::ValuesIn(kRows),
                         fixtures::RowName());

// The length bounds what is read, counting each line's newline as one byte, and each
// prepared line keeps the number of the text's line it came from.
struct BoundRow {
    const char* name;
    std::string text;
    std::int32_t length;
    std::vector<std::string> lines;
    std::vector<std::int32_t> sourceLines;
};

void PrintTo(const BoundRow& row, std::ostream* out) {
    *out << row.name;
}

class LinePreparationBoundTest : public ::testing::TestWithParam<BoundRow> {};

TEST_P(LinePreparationBoundTest, ReadsOnlyTheLengthAndNumbersTheLines) {
    const BoundRow& row = GetParam();
    // What the lists held before goes.
    PreparedLines lines{"stale;"};
    std::vector<std::int32_t> sourceLines{99};
    LineStore store{"stale;"};
    CLinePreparation().Prepare(row.text, row.length, lines, sourceLines, store);
    EXPECT_EQ(row.lines, std::vector<std::string>(lines.begin(), lines.end()));
    EXPECT_EQ(row.sourceLines, sourceLines);
}

const BoundRow kBoundRows[] = {
    {"WholeText", "a;\nb;", 5, {"a;", "b;"}, {1, 2}},
    {"LengthBeyondTheText", "a;\nb;\n", 100, {"a;", "b;"}, {1, 2}},
    {"CutInsideTheSecondLine", "abc;\ndef;\n", 7, {"abc;", "de"}, {1, 2}},
    {"EndsAtTheFirstLineEnd", "abc;\ndef;", 4, {"abc;"}, {1}},
    {"EndsOnTheNewline", "abc;\ndef;", 5, {"abc;"}, {1}},
    {"OneByteOfTheSecondLine", "abc;\ndef;", 6, {"abc;", "d"}, {1, 2}},
    {"ZeroLength", "a;", 0, {}, {}},
    {"NegativeLength", "a;", -3, {}, {}},
    {"DroppedLinesStillCount", "a;\n\n// c\n#if X\nb;\n", 20, {"a;", "b;"}, {1, 5}},
    {"NulBytesStayInTheLine",
     std::string("a\0b;\nc;", 7),
     7,
     {std::string("a\0b;", 4), "c;"},
     {1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Texts, LinePreparationBoundTest, ::testing::ValuesIn(kBoundRows),
                         fixtures::RowName());

}  // namespace
