// The lines of the text that each node the parser makes stands for.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::JoinLines;

struct LinesRow {
    const char* name;
    std::string text;
    // "label@first" or "label@first-last" per node, in list order.
    std::vector<std::string> nodes;
};

// Google Test finds this by argument-dependent lookup and prints a failed row by its name instead
// of its bytes.
void PrintTo(const LinesRow& row, std::ostream* out) {
    *out << row.name;
}

// Turns nodes into short strings, so that a failure shows label and lines together. A node with
// firstLine 4 and lastLine 7 becomes {...}@4-7; one whose two numbers are both 9 becomes {...}@9.
std::vector<std::string> DescribeLines(const NodeList& nodes) {
    std::vector<std::string> described;
    for (const Node& node : nodes) {
        std::string text = node.label + "@" + std::to_string(node.firstLine);
        if (node.lastLine != node.firstLine) {
            text += "-" + std::to_string(node.lastLine);
        }
        described.push_back(text);
    }
    return described;
}

using NodeLinesTest = fixtures::CNodeListTableTest<LinesRow>;

TEST_P(NodeLinesTest, NodesKnowTheirLines) {
    const LinesRow& row = GetParam();
    const std::vector<std::string> want = row.nodes;
    // The lists are compared whole, so an extra, missing or misplaced node fails the row just as a
    // wrong number does.
    EXPECT_EQ(want, DescribeLines(fixtures::ParseText(row.text)));
}

const LinesRow kRows[] = {
    {"BlankAndCommentLinesStillCount",
     JoinLines({"int f(int n)", "{", "int k = 0;", "", "// count", "while (n > 0)", "{",
                "if (n % 2)", "k += 1;", "n--;", "}", "return k;", "}"}),
     {"while (n > 0)@6", "if (n % 2)@8", "{...}@9", "}@13"}},
    {"BracedBlocksSpanTheirBraces",
     JoinLines({"void f()", "{", "if (a)", "{", "x;", "y;", "}", "else", "{", "z;", "}", "}"}),
     {"if (a)@3", "{...}@4-7", "{...}@9-11", "}@12"}},
    // The parse has passed the closing line when it looks for the else: its branch is
    // read from the line after, and the node stands for that line.
    {"ElseOnTheClosingLineIsReadFromTheLineAfter",
     JoinLines({"void f()", "{", "if (a)", "{", "x;", "} else x = 2;", "z;", "}"}),
     {"if (a)@3", "{...}@4-6", "{...}@7", "}@8"}},
    {"ElseIfHeader",
     JoinLines({"if (a)", "x;", "else if (b)", "y;", "}"}),
     {"if (a)@1", "{...}@2", " if (b)@3", "{...}@4", "}@5"}},
    {"CrLfAndMultilineComment",
     "void f()\r\n{\r\n/* one\r\ntwo */\r\nwhile (a)\r\nb;\r\n}\r\n",
     {"while (a)@5", "{...}@6", "}@7"}},
    {"DoBlockFromItsDoLineAndItsWhileOnTheNextLine",
     JoinLines({"void f()", "{", "do", "{", "a--;", "}", "while (a > 0);", "}"}),
     {"{...}@3-5", "while (a > 0);@7", "}@8"}},
    {"DoClosedOnTheBraceLine",
     JoinLines({"void f()", "{", "do {", "a--;", "} while (a > 0);", "}"}),
     {"{...}@3-4", "while (a > 0);@5", "}@6"}},
    {"DoHoldingAConstruct",
     JoinLines({"do", "{", "if (a)", "x;", "} while (a);", "}"}),
     {"if (a)@3", "{...}@4", "} while (a);@5", "}@6"}},
    {"DoWithoutBraces",
     JoinLines({"do", "x;", "while (a);", "}"}),
     {"x;@2", "while (a);@3", "}@4"}},
    {"CaseBranchesFromTheirLabels",
     JoinLines({"void f()", "{", "switch (x)", "{", "case 1:", "a = 3;", "break;",
                "case 2:", "default:", "a = 4;", "}", "}"}),
     {"switch (x)@3", "{...}@5-7", "{...}@8-10", "}@12"}},
    {"StatementsOnTheLabelLine",
     JoinLines({"switch (x)", "{", "case 1: x = 1; break;", "case 2: y = 2; break;", "}", "}"}),
     {"switch (x)@1", "{...}@3", "{...}@4", "}@6"}},
    {"BracedCaseBranch",
     JoinLines({"switch (x)", "{", "case 1:", "{", "a = 1;", "}", "break;", "}", "}"}),
     {"switch (x)@1", "{...}@3-6", "}@9"}},
    {"ConstructInACaseBranch",
     JoinLines({"switch (x)", "{", "case 1:", "if (a)", "b();", "break;", "}", "}"}),
     {"switch (x)@1", "if (a)@4", "{...}@5", "}@8"}},
    {"BlockLeftOpenRunsToTheLastLine",
     JoinLines({"while (a)", "{", "x;", "y;"}),
     {"while (a)@1", "{...}@2-4", "}@4"}},
    {"TextWithoutLines", "\n\n", {"}@0"}},
};

INSTANTIATE_TEST_SUITE_P(Texts, NodeLinesTest, ::testing::ValuesIn(kRows), fixtures::RowName());

}  // namespace
