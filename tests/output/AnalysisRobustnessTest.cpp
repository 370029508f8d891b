// Text a user can select but that is no well-formed function: parsing, linking and
// writing must still finish and leave a well-formed node list and graph.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include "analysis/Node.h"
#include "graph/Components.h"
#include "graph/GraphBuilder.h"
#include "output/FileGenerator.h"
#include "output/GraphPreparator.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using namespace std::string_literals;
using fixtures::JoinLines;

std::string Repeat(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

const std::string kMegabyte(std::size_t{1} << 20, 'a');

struct RobustnessRow {
    const char* name;
    std::string text;
};

void PrintTo(const RobustnessRow& row, std::ostream* out) {
    *out << row.name;
}

using AnalysisRobustnessTest = fixtures::CNodeListTableTest<RobustnessRow>;

TEST_P(AnalysisRobustnessTest, ParsesLinksAndWrites) {
    const NodeList& nodes = fixtures::ParseText(GetParam().text);
    ASSERT_TRUE(fixtures::HoldsParsedListInvariants(nodes));
    CGraphPreparator preparator;
    std::ostringstream dumps;
    preparator.WriteNodes(dumps);

    CGraphBuilder builder;
    builder.Build();
    EXPECT_TRUE(fixtures::HoldsLinkedListInvariants(nodes));
    const auto nodeCount = static_cast<std::int32_t>(nodes.size());
    const auto components = static_cast<std::int32_t>(CountComponents(nodes));
    EXPECT_EQ(fixtures::CountEdges(nodes) - nodeCount + 2 * components, builder.GetComplexity());
    preparator.WriteTree(dumps);

    CFileGenerator generator("output.dot");
    std::ostringstream dot;
    generator.Write(dot);
    const std::string text = dot.str();
    EXPECT_EQ(0u, text.rfind("digraph G\n{\n", 0));
    EXPECT_EQ(text.size() - 2, text.rfind("}\n"));
}

const RobustnessRow kRows[] = {
    {"UnclosedBraces", JoinLines({"void f()", "{", "if (a)", "{", "while (b)", "{", "x;"})},
    {"SurplusClosingBraces",
     JoinLines({"}", "}", "if (a)", "{", "x;", "}", "}", "}", "while (b)", "y;"})},
    {"UnclosedComment", JoinLines({"void f()", "{", "if (a) /* open", "x;", "while (b)", "}"})},
    {"DoWithoutItsWhile", JoinLines({"do", "{", "x;", "}"})},
    {"DoAroundAnIfWithoutItsWhile", JoinLines({"do", "{", "if (a)", "b;", "}", "c;"})},
    {"DoOnTheLastLine", JoinLines({"x;", "do"})},
    {"DoWithItsBraceOnTheLastLine", "do {"},
    {"DoWithBraceAndWhileOnSeparateLines", JoinLines({"do", "{", "x;", "}", "while (a);", "y;"})},
    {"ClosingLineOfADoAlone", "} while (a);"},
    {"ElseWithoutIf", JoinLines({"else", "{", "x;", "}", "} else {", "y;", "}"})},
    {"CaseLabelsOutsideASwitch", JoinLines({"case 1:", "x;", "break;", "default:", "y;"})},
    {"SelectionEndsInsideAnIfBody", JoinLines({"if (a)", "{", "x;"})},
    {"SelectionEndsInsideNestedConstructs",
     JoinLines({"if (a)", "{", "while (b)", "{", "switch (c)", "{", "case 1:"})},
    {"SelectionEndsAfterElse", JoinLines({"if (a)", "{", "x;", "}", "else"})},
    {"SelectionEndsOnAnIfElseWithBracedBranches",
     JoinLines({"if (a)", "{", "if (b)", "{", "x;", "} else", "{"})},
    {"SwitchOnTheLastLine", JoinLines({"x;", "switch (x)"})},
    {"SwitchWithoutBraces", JoinLines({"switch (x)", "case 1:", "a;"})},
    {"CarriageReturnsOnly", "\r\r\r"},
    {"NulBytesInLines", "if (a\0b)\n{\nx\0;\n}\nwhile (\0)\ny;\nswitch (\0)\n{\ncase\0 1:\n}"s},
    {"InvalidUtf8InLines",
     "if (\xff\xfe)\n{\n\xc3\x28;\n}\nswitch (\x80)\n{\ncase \xf0:\n\xe2\x82;\n}\ndo\n\xc0;\n"
     "while (\xf8);"},
    {"MegabyteLine", JoinLines({"void f()", "{", kMegabyte + ";", "}"})},
    {"MegabyteIfCondition", JoinLines({"if (" + kMegabyte + ")", "{", "x;", "}"})},
    {"MegabyteLineOfBraces",
     JoinLines({"while (a)", std::string(std::size_t{1} << 20, '{'), "x;"})},
    {"TwoHundredNestedBracedIfs", Repeat("if (a)\n{\n", 200) + "x;\n" + Repeat("}\n", 200)},
    {"TwoHundredNestedWhilesWithoutBraces", Repeat("while (a)\n", 200) + "x;"},
    {"TwoHundredElseIfs", "if (a)\nx;\n" + Repeat("else if (b)\nx;\n", 200) + "else\ny;"},
    {"TwoHundredNestedDoLoops", Repeat("do {\n", 200) + "x;\n" + Repeat("} while (a);\n", 200)},
};

INSTANTIATE_TEST_SUITE_P(Texts, AnalysisRobustnessTest, ::testing::ValuesIn(kRows),
                         fixtures::RowName());

}  // namespace
