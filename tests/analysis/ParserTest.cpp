// The nodes the parser makes of a function's text, field by field.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::JoinLines;

// One case of the table: `text` is parsed and each resulting node is compared as a string. The
// string holds label, level, kind and marks, separated by bars, and the marks go with their bar
// when a node has none. So "if (n % 2)|1|if|inwhile=1" is an if one level deep inside one while,
// and "{...}|2||inwhile=1 inif=1" is a plain block, whose kind is empty. Each expected list ends
// with the closing node "}" at level 0.
struct ParseRow {
    const char* name;
    // Where the lines break is part of the case: "} else {" on one line gives other nodes than "}
    // else" followed by "{".
    std::string text;
    // One fixtures::DescribeNode text per node, in list order.
    std::vector<std::string> nodes;
};

// gtest finds this function by argument-dependent lookup, so it has to stay in the namespace of
// ParseRow. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const ParseRow& row, std::ostream* out) {
    *out << row.name;
}

using ParserTest = fixtures::CNodeListTableTest<ParseRow>;

// Runs once for each row of the four suites instantiated below. The whole lists are compared, so
// an extra, lacking or misplaced node fails the row just as a wrong field does.
TEST_P(ParserTest, MakesNodes) {
    const ParseRow& row = GetParam();
    const std::vector<std::string> want = row.nodes;
    const std::vector<std::string> got = fixtures::DescribeNodes(fixtures::ParseText(row.text));
    EXPECT_EQ(want, got);
}

// How levels follow nesting and braces. In CountingLoop the while is at level 0, the if at 1 and
// its body at 2, while "n--;" and "return k;" after a construct add nothing. Braces count at most
// once per line: in TwoBracesOnALineCountOnce "{" and "{ {" make a depth of 2, the two "}" bring
// it back to 0, and "if (b)" is again at level 0. Counted singly they would make 3, and the if
// would still lie in the while. A brace at the end of a header opens no body, so "if (x) {" takes
// just the next line.
const ParseRow kStatementRows[] = {
    {"CountingLoop",
     JoinLines({"int CFoo::Count(int n)", "{", "int k = 0;", "while (n > 0)", "{", "if (n % 2)",
                "k += 1;", "n--;", "}", "return k;", "}"}),
     {"while (n > 0)|0|while", "if (n % 2)|1|if|inwhile=1", "{...}|2||inwhile=1 inif=1", "}|0|"}},
    {"NoConstructs", JoinLines({"int f()", "{", "return 1;", "}"}), {"}|0|"}},
    {"ForGotoAndConditionalMakeNoNode",
     JoinLines({"for (i = 0; i < n; i++)", "{", "x = a ? b : c;", "goto end;", "}"}),
     {"}|0|"}},
    {"PlainStatementsAroundAConstructMakeNoNode",
     JoinLines({"while (a)", "{", "x;", "if (b)", "y;", "z;", "}"}),
     {"while (a)|0|while", "if (b)|1|if|inwhile=1", "{...}|2||inwhile=1 inif=1", "}|0|"}},
    {"OneLineBodyOneLevelDeeper",
     JoinLines({"if (a)", "x;"}),
     {"if (a)|0|if", "{...}|1||inif=1", "}|0|"}},
    {"BraceOnTheHeaderLineIsNotTheBody",
     JoinLines({"if (x) {", "a;", "while (b)", "c;", "}"}),
     {"if (x) {|0|if", "{...}|1||inif=1", "while (b)|0|while", "{...}|1||inwhile=1", "}|0|"}},
    {"ElseBraceLineKeepsTheBraceCount",
     JoinLines({"while (a)", "{", "if (b)", "{", "x;", "} else {", "y;", "}", "}", "if (c)", "z;"}),
     {"while (a)|0|while", "if (b)|1|if|inwhile=1", "{...}|2||inwhile=1 inif=1", "if (c)|0|if",
      "{...}|1||inif=1", "}|0|"}},
    {"BraceInAStringIsNotCounted",
     JoinLines({"while (a)", "{", "s = \"}\";", "}", "if (b)", "c;"}),
     {"while (a)|0|while", "{...}|1||inwhile=1", "if (b)|0|if", "{...}|1||inif=1", "}|0|"}},
    {"TwoBracesOnALineCountOnce",
     JoinLines({"while (a)", "{", "{ {", "x;", "}", "}", "if (b)", "c;", "}"}),
     {"while (a)|0|while", "{...}|1||inwhile=1", "if (b)|0|if", "{...}|1||inif=1", "}|0|"}},
    {"IfBeforeWhileOnOneLine",
     JoinLines({"while (a) if (b) x;", "y;"}),
     {"while (a) if (b) x;|0|if", "{...}|1||inif=1", "}|0|"}},
};

// An if whose else is found gets haselse, and iselse goes to the first node made after that else:
// a block, a loop, or the final node when no text follows. Each else-if nests one level deeper, so
// in ElseIfChainOfSingleLines the second if is at level 1 with inelse=1 and the last branch at
// level 2 with inelse=2. The search for an else reaches a short way: two lines below the if it is
// found, three lines below it is not, and a blank line between is left out of the count. "} else
// {" does not end the block, so both branches become one node.
const ParseRow kIfElseRows[] = {
    {"BracedBranches",
     JoinLines({"if (a)", "{", "x;", "}", "else", "{", "y;", "}"}),
     {"if (a)|0|if|haselse", "{...}|1||inif=1", "{...}|1||inelse=1 iselse", "}|0|"}},
    {"ElseIfChainOfSingleLines",
     JoinLines({"if (a)", "x;", "else if (b)", "y;", "else", "z;"}),
     {"if (a)|0|if|haselse", "{...}|1||inif=1", " if (b)|1|if|inelse=1 haselse iselse",
      "{...}|2||inif=1 inelse=1", "{...}|2||inelse=2 iselse", "}|0|"}},
    {"ElseBelongsToTheInnerIf",
     JoinLines({"if (a)", "if (b)", "x;", "else", "y;"}),
     {"if (a)|0|if", "if (b)|1|if|inif=1 haselse", "{...}|2||inif=2",
      "{...}|2||inif=1 inelse=1 iselse", "}|0|"}},
    {"ElseOnTheClosingLineThenABracedBody",
     JoinLines({"if (a)", "{", "x;", "} else", "{", "y;", "}"}),
     {"if (a)|0|if|haselse", "{...}|1||inif=1", "{...}|1||inelse=1 iselse", "}|0|"}},
    {"ElseAndBraceOnOneLineMakeOneBlock",
     JoinLines({"if (a)", "{", "x;", "} else {", "y;", "}"}),
     {"if (a)|0|if", "{...}|1||inif=1", "}|0|"}},
    {"ElseStatementOnTheClosingLine",
     JoinLines({"if (a)", "{", "x;", "} else x = 2;", "z;"}),
     {"if (a)|0|if|haselse", "{...}|1||inif=1", "{...}|1||inelse=1 iselse", "}|0|"}},
    {"ElseIfWithABracedBodyMakesNoIfNode",
     JoinLines({"if (a)", "x;", "else if (b)", "{", "y;", "}", "else", "z;"}),
     {"if (a)|0|if|haselse", "{...}|1||inif=1", "{...}|1||inelse=1 iselse", "}|0|"}},
    {"ElseBodyStartingWithALoop",
     JoinLines({"if (a)", "x;", "else", "{", "while (b)", "y;", "}"}),
     {"if (a)|0|if|haselse", "{...}|1||inif=1", "while (b)|1|while|inelse=1 iselse",
      "{...}|2||inwhile=1 inelse=1", "}|0|"}},
    {"IfOnTheLastLine", JoinLines({"x;", "if (a)"}), {"if (a)|0|if", "}|0|"}},
    {"ElseThreeLinesDownIsNotFound",
     JoinLines({"if (a)", "x;", "y;", "else", "z;"}),
     {"if (a)|0|if", "{...}|1||inif=1", "}|0|"}},
    {"BlankLineBeforeElseDoesNotCount",
     JoinLines({"if (a)", "x;", "", "else", "z;"}),
     {"if (a)|0|if|haselse", "{...}|1||inif=1", "{...}|1||inelse=1 iselse", "}|0|"}},
    {"ElseOnTheLastLineMarksTheFinalNode",
     JoinLines({"if (a)", "x;", "else"}),
     {"if (a)|0|if|haselse", "{...}|1||inif=1", "}|0||iselse"}},
};

// A do makes no node for its own line: its body comes first, then its closing line, both one level
// deeper. The closing node no longer counts as inside that loop, so in NestedDoLoops the inner
// body has indo=2, "while (b);" has indo=1 and "} while (c);" has none. A lone "}" takes the next
// line as its label if that line starts with while; otherwise the label is what follows the brace,
// which may be empty. Without braces one line is the body and the line after it the end, whatever
// it holds.
const ParseRow kLoopRows[] = {
    {"WhileWithABracedBody",
     JoinLines({"while (n > 0)", "{", "n--;", "}"}),
     {"while (n > 0)|0|while", "{...}|1||inwhile=1", "}|0|"}},
    {"WhileWithAOneLineBody",
     JoinLines({"while (a)", "x;", "y;"}),
     {"while (a)|0|while", "{...}|1||inwhile=1", "}|0|"}},
    {"WhileOnTheLastLine", JoinLines({"x;", "while (a)"}), {"while (a)|0|while", "}|0|"}},
    {"DoWithTheBraceOnTheNextLine",
     JoinLines({"do", "{", "a--;", "} while (a > 0);"}),
     {"{...}|1|do|indo=1", "while (a > 0);|1|do", "}|0|"}},
    {"DoWithTheBraceOnTheDoLine",
     JoinLines({"do {", "a--;", "} while (a > 0);"}),
     {"{...}|1|do|indo=1", "while (a > 0);|1|do", "}|0|"}},
    {"DoBodyHoldingAConstruct",
     JoinLines({"do", "{", "if (a)", "x;", "} while (a);"}),
     {"if (a)|1|if|indo=1", "{...}|2||inif=1 indo=1", "} while (a);|1|", "}|0|"}},
    {"DoWithoutBraces",
     JoinLines({"do", "x;", "while (a);"}),
     {"x;|1|do|indo=1", "while (a);|1|", "}|0|"}},
    {"DoWithoutBracesCutsItsClosingLineAtTheBrace",
     JoinLines({"do", "x;", "} while (a);"}),
     {"x;|1|do|indo=1", " while (a);|1|", "}|0|"}},
    {"DoWithoutBracesTakesAConstructAsItsStatement",
     JoinLines({"do", "if (a) x;", "while (b);"}),
     {"if (a) x;|1|do|indo=1", "while (b);|1|", "}|0|"}},
    {"DoWithoutBracesTakesAnyNextLineAsItsEnd",
     JoinLines({"do", "x;", "y;", "z;"}),
     {"x;|1|do|indo=1", "y;|1|", "}|0|"}},
    {"NestedDoLoops",
     JoinLines({"do", "{", "do", "{", "a;", "} while (b);", "} while (c);"}),
     {"{...}|2|do|indo=2", "while (b);|2|do|indo=1", "} while (c);|1|", "}|0|"}},
    {"DoWithTheWhileOnTheLineAfterTheBrace",
     JoinLines({"do", "{", "a--;", "}", "while (a > 0);"}),
     {"{...}|1|do|indo=1", "while (a > 0);|1|do", "}|0|"}},
    {"DoBraceThenAStatementLineIsNotJoined",
     JoinLines({"do", "{", "a--;", "}", "a = 0;"}),
     {"{...}|1|do|indo=1", "|1|do", "}|0|"}},
    {"DoBraceWithTextAfterItIsNotJoined",
     JoinLines({"do", "{", "a--;", "} a = 0;", "while (a);"}),
     {"{...}|1|do|indo=1", "a = 0;|1|do", "while (a);|0|while", "}|0|"}},
    {"DoBraceThenALineWithWhileLaterInItIsNotJoined",
     JoinLines({"do", "{", "a--;", "}", "b; while (a);"}),
     {"{...}|1|do|indo=1", "|1|do", "b; while (a);|0|while", "}|0|"}},
};

// Branches lie two levels below their switch, so a switch at 0 has branches at 2, and the body of
// an if in a branch is at 3. casenum counts branches from 1, and labels with nothing between them
// share one: "case 2:" and "default:" together are number 2. incase marks a node that opens a
// branch. Without braces each construct directly in the branch gets it; with braces just the first
// does, so "while (c)" loses the mark in the braced row. After the switch ends, neither mark may
// reach the next node, as "if (b)" at level 0 shows.
const ParseRow kSwitchRows[] = {
    {"BreakAndMergedLabels",
     JoinLines(
         {"switch (x)", "{", "case 1:", "a = 3;", "break;", "case 2:", "default:", "a = 4;", "}"}),
     {"switch (x)|0|switch", "{...}|2|case|casenum=1 incase", "{...}|2|case|casenum=2 incase",
      "}|0|"}},
    {"IfInAnUnbracedBranch",
     JoinLines({"switch (x)", "{", "case 1:", "if (a)", "b();", "break;", "}"}),
     {"switch (x)|0|switch", "if (a)|2|if|casenum=1 incase", "{...}|3||inif=1 casenum=1", "}|0|"}},
    {"BracedPlainBranch",
     JoinLines({"switch (x)", "{", "case 1:", "{", "a = 1;", "}", "break;", "}"}),
     {"switch (x)|0|switch", "{...}|2|case|casenum=1 incase", "}|0|"}},
    {"StatementsOnTheLabelLines",
     JoinLines({"switch (x)", "{", "case 1: x = 1; break;", "case 2: y = 2; break;", "}"}),
     {"switch (x)|0|switch", "{...}|2|case|casenum=1 incase", "{...}|2|case|casenum=2 incase",
      "}|0|"}},
    {"BranchOfOnlyBreak",
     JoinLines({"switch (x)", "{", "case 1:", "break;", "case 2:", "a;", "}"}),
     {"switch (x)|0|switch", "{...}|2|case|casenum=1 incase", "{...}|2|case|casenum=2 incase",
      "}|0|"}},
    {"LowercaseCallIsTakenAsALabel",
     JoinLines({"switch (x)", "{", "y = lowercase(z);", "}"}),
     {"switch (x)|0|switch", "{...}|2|case|casenum=1 incase", "}|0|"}},
    {"QualifiedLabelIsCutAtItsFirstColon",
     JoinLines({"switch (x)", "{", "case A::B:", "a;", "}"}),
     {"switch (x)|0|switch", "{...}|2|case|casenum=1 incase", "}|0|"}},
    {"EveryConstructOfAnUnbracedBranchOpensIt",
     JoinLines({"switch (x)", "{", "case 1:", "if (a)", "b;", "while (c)", "d;", "break;", "}"}),
     {"switch (x)|0|switch", "if (a)|2|if|casenum=1 incase", "{...}|3||inif=1 casenum=1",
      "while (c)|2|while|casenum=1 incase", "{...}|3||inwhile=1 casenum=1", "}|0|"}},
    {"OnlyTheFirstConstructOfABracedBranchOpensIt",
     JoinLines({"switch (x)", "{", "case 1:", "{", "if (a)", "b;", "while (c)", "d;", "}", "break;",
                "}"}),
     {"switch (x)|0|switch", "if (a)|2|if|casenum=1 incase", "{...}|3||inif=1 casenum=1",
      "while (c)|2|while|casenum=1", "{...}|3||inwhile=1 casenum=1", "}|0|"}},
    {"NestedSwitchHeaderWithItsBraceBelowIsPlainBranch",
     JoinLines(
         {"switch (x)", "{", "case 1:", "switch (y)", "{", "case 2:", "a;", "}", "break;", "}"}),
     {"switch (x)|0|switch", "{...}|2|case|casenum=1 incase", "{...}|2|case|casenum=2 incase",
      "}|0|"}},
    {"SwitchNestedInABracedBranch",
     JoinLines({"switch (a)", "{", "case 1:", "{", "switch (b)", "{", "case 2:", "x;", "}", "}",
                "break;", "case 3:", "y;", "}"}),
     {"switch (a)|0|switch", "switch (b)|2|switch|casenum=1 incase",
      "{...}|4|case|casenum=2 incase", "{...}|2|case|casenum=1 incase", "}|0|"}},
    {"LastBranchLeavesTheNextNodeUnmarked",
     JoinLines({"switch (x)", "{", "case 1:", "a;", "}", "if (b)", "c;"}),
     {"switch (x)|0|switch", "{...}|2|case|casenum=1 incase", "if (b)|0|if", "{...}|1||inif=1",
      "}|0|"}},
    {"BodyWithoutALabel",
     JoinLines({"switch (x)", "{", "a;", "}"}),
     {"switch (x)|0|switch", "}|0|"}},
    // A header that holds "case" or "default" without a ":" is no label of its own switch;
    // taken for one, it would start that switch again and again.
    {"HeaderHoldingCaseStartsOneSwitch",
     JoinLines({"void f(char c)", "{", "switch (lowercase(c)) {", "case 'a':", "n++;", "break;",
                "default:", "m++;", "}", "}"}),
     {"switch (lowercase(c)) {|0|switch", "{...}|2|case|casenum=1 incase",
      "{...}|2|case|casenum=2 incase", "}|0|"}},
    {"HeaderHoldingDefaultStartsOneSwitch",
     JoinLines({"switch (defaultMode)", "case 1:", "a;", "break;", "default:", "b;", "}"}),
     {"switch (defaultMode)|0|switch", "{...}|2|case|casenum=1 incase",
      "{...}|2|case|casenum=2 incase", "}|0|"}},
};

// A table runs only through a line like these, so a new array needs its own, with a prefix not yet
// used for ParserTest. The last argument makes the suffix of each test's name, which gtest
// requires to be unique within its suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Statements, ParserTest, ::testing::ValuesIn(kStatementRows),
                         fixtures::RowName());
INSTANTIATE_TEST_SUITE_P(IfElse, ParserTest, ::testing::ValuesIn(kIfElseRows), fixtures::RowName());
INSTANTIATE_TEST_SUITE_P(Loops, ParserTest, ::testing::ValuesIn(kLoopRows), fixtures::RowName());
INSTANTIATE_TEST_SUITE_P(Switch, ParserTest, ::testing::ValuesIn(kSwitchRows), fixtures::RowName());

using ParserLinesTest = fixtures::CNodeListTest;

// Construct steps cut some lines in place; the labels of later nodes come from them.
TEST_F(ParserLinesTest, ConstructStepsRewriteTheirLines) {
    // The cut falls at the first of the three colons, so the rest of the qualified name stays
    // behind as text of the branch.
    EXPECT_EQ(
        ":B:",
        fixtures::PrepareLines(JoinLines({"switch (x)", "{", "case A::B:", "a;", "}"})).at(2));
    // Nothing follows this colon, yet the emptied line keeps its place: were it dropped, index 2
    // would hold "a;".
    EXPECT_EQ("",
              fixtures::PrepareLines(JoinLines({"switch (x)", "{", "case 1:", "a;", "}"})).at(2));
    // Just the word else is cut and the space after it stays, which is why the else-if label in
    // kIfElseRows begins with a space.
    EXPECT_EQ(" if (b)",
              fixtures::PrepareLines(JoinLines({"if (a)", "x;", "else if (b)", "y;"})).at(2));
    // With a plain braced body the brace and the space after it both go, leaving the label that
    // the closing node shows.
    EXPECT_EQ("while (a > 0);",
              fixtures::PrepareLines(JoinLines({"do {", "a--;", "} while (a > 0);"})).at(2));
    // A construct in the body leaves the closing line whole, so the node made from it keeps its
    // brace and has no kind.
    EXPECT_EQ("} while (a);",
              fixtures::PrepareLines(JoinLines({"do", "{", "if (a)", "x;", "} while (a);"})).at(4));
}

}  // namespace
