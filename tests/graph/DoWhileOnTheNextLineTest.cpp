// A do loop closed by '}' on one line and 'while (n);' on the next reads as the layout
// that closes it by '} while (n);': the same nodes, edges and value.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::JoinLines;

// One loop written in two layouts. The texts may differ only in where the line breaks before the
// loop's while, or the comparison means nothing.
struct LayoutRow {
    const char* name;
    std::string whileOnItsOwnLine;
    std::string whileAfterTheBrace;
};

// GoogleTest finds this overload by the type of its argument, so it has to stay in the namespace
// of LayoutRow. Failures then name the row instead of dumping the struct.
void PrintTo(const LayoutRow& row, std::ostream* out) {
    *out << row.name;
}

using DoWhileOnTheNextLineTest = fixtures::CNodeListTableTest<LayoutRow>;

// The expected side is parsed and built too, so a row needs no node list or edges written out.
TEST_P(DoWhileOnTheNextLineTest, ReadsAsTheWhileAfterTheBrace) {
    const LayoutRow& row = GetParam();
    const fixtures::BuiltGraph want = fixtures::ParseAndBuild(row.whileAfterTheBrace);
    // Taken as strings before the second parse, because both parses are read through the same
    // GetNodeList(); described any later, the nodes would be those of the other layout.
    const std::vector<std::string> wantNodes = fixtures::DescribeNodes(*GetNodeList());
    const fixtures::BuiltGraph got = fixtures::ParseAndBuild(row.whileOnItsOwnLine);
    // These are EXPECT checks so that one run reports a difference in nodes, edges and value
    // together: differing nodes with equal edges point to labels or counts, not to the linking.
    EXPECT_EQ(wantNodes, fixtures::DescribeNodes(*GetNodeList()));
    EXPECT_EQ(want.children, got.children);
    EXPECT_EQ(want.complexity, got.complexity);
}

// The first text of a row has one line more than the second for each do loop in it: NestedDoLoops
// has nine lines against seven. Keep that order, since the second text is the one taken as the
// expected result.
const LayoutRow kRows[] = {
    {"PlainBody", JoinLines({"void f()", "{", "do", "{", "x;", "}", "while (n);", "}"}),
     JoinLines({"void f()", "{", "do", "{", "x;", "} while (n);", "}"})},
    {"BraceOnTheDoLine", JoinLines({"do {", "x;", "}", "while (n);", "y;"}),
     JoinLines({"do {", "x;", "} while (n);", "y;"})},
    {"StatementBeforeTheBrace", JoinLines({"do", "{", "x; }", "while (n);"}),
     JoinLines({"do", "{", "x; } while (n);"})},
    {"BodyWithAnIf", JoinLines({"do", "{", "if (a)", "x;", "}", "while (n);", "if (b)", "y;"}),
     JoinLines({"do", "{", "if (a)", "x;", "} while (n);", "if (b)", "y;"})},
    {"BodyWithAnIfElse",
     JoinLines({"do", "{", "if (a)", "{", "x;", "}", "else", "{", "y;", "}", "}", "while (n);"}),
     JoinLines({"do", "{", "if (a)", "{", "x;", "}", "else", "{", "y;", "}", "} while (n);"})},
    {"NestedDoLoops", JoinLines({"do", "{", "do", "{", "a;", "}", "while (b);", "}", "while (c);"}),
     JoinLines({"do", "{", "do", "{", "a;", "} while (b);", "} while (c);"})},
    {"NestedDoLoopsAroundAnIf",
     JoinLines({"do", "{", "do", "{", "if (a)", "x;", "}", "while (b);", "}", "while (c);", "z;"}),
     JoinLines({"do", "{", "do", "{", "if (a)", "x;", "} while (b);", "} while (c);", "z;"})},
    {"InsideAWhileLoop",
     JoinLines({"while (a)", "{", "do", "{", "x;", "}", "while (n);", "}", "if (b)", "y;"}),
     JoinLines({"while (a)", "{", "do", "{", "x;", "} while (n);", "}", "if (b)", "y;"})},
    {"InACaseBranch",
     JoinLines({"switch (x)", "{", "case 1:", "y;", "do", "{", "z;", "}", "while (n);", "break;",
                "case 2:", "w;", "}"}),
     JoinLines({"switch (x)", "{", "case 1:", "y;", "do", "{", "z;", "} while (n);", "break;",
                "case 2:", "w;", "}"})},
    // The branch reads on past the loop's last line; the emptied while line must not count.
    {"LastInACaseBranchBeforeTheSwitchEnds",
     JoinLines({"switch (x)", "{", "case 1:", "y;", "do", "{", "z;", "}", "while (n);", "}",
                "if (b)", "c;"}),
     JoinLines({"switch (x)", "{", "case 1:", "y;", "do", "{", "z;", "} while (n);", "}", "if (b)",
                "c;"})},
};

INSTANTIATE_TEST_SUITE_P(Layouts, DoWhileOnTheNextLineTest, ::testing::ValuesIn(kRows),
                         fixtures::RowName());

}  // namespace
