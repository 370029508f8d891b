// The labelled flow graph's DOT text: what each node and edge says and how it is drawn,
// for small functions; and that dot reads every one of them without a complaint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "output/LabelledGraph.h"
#include "tests/platform/TempDirectory.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::JoinLines;

// The horizontal ellipsis, U+2026, as its three UTF-8 bytes. A cut line is 48 characters long with
// it: "if (" and 43 x make 47, and so do the five characters of s = " with 42 two-byte é. So
// characters are counted, not bytes, and before a quote gains its backslash.
const std::string kEllipsis = "\xE2\x80\xA6";
// U+FFFD in UTF-8. The rows expect one for each byte that is no UTF-8, so \xC0\xAF gives two, and
// one for the control character \x01, while a tab turns into a blank.
const std::string kReplacement = "\xEF\xBF\xBD";

// Rows are aggregates filled in this order; the members with defaults stand last so that a row can
// stop after its present parts.
struct LabelledRow {
    const char* name;
    std::string text;
    // Parts of lines that the DOT text must hold, and parts it must not.
    std::vector<std::string> present;
    std::vector<std::string> absent{};
    // When empty, the graph's title starts with the complexity; a name is put before it on a line
    // of its own.
    std::string functionName{};
    std::int32_t firstLine = 1;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LabelledRow; without it a failure would show the row as raw bytes.
void PrintTo(const LabelledRow& row, std::ostream* out) {
    *out << row.name;
}

// Parsing comes first because the nodes reach LabelledDot through GetNodeList(), not through the
// returned graph, which only supplies the complexity here.
std::string DotOf(const LabelledRow& row) {
    const fixtures::BuiltGraph graph = fixtures::ParseAndBuild(row.text);
    return LabelledDot(*GetNodeList(), LabelledGraphInfo{row.functionName, graph.complexity,
                                                         row.firstLine, row.text});
}

// A doubled backslash in the expected parts is a single one in the DOT text, where \n ends a
// centred line and \l a left-aligned one. A backslash of the source is doubled for dot, so the two
// in '\\' become four. An ampersand is written as an entity because dot decodes entities in
// labels, and &lt; in a string would otherwise show as an angle. A part such as n0 -> n1; with its
// semicolon also says that the edge has no attributes.
const LabelledRow kRows[] = {
    {"IfElseReadsTrueAndFalse",
     JoinLines({"void f()", "{", "if (a)", "{", "x;", "}", "else", "{", "y;", "}", "}"}),
     {"\tgraph [label=\"cyclomatic complexity 2\", labelloc=t",
      "\tn0 [id=\"node0\", shape=diamond, label=\"if (a)\\nline 3\\n\", tooltip=",
      "label=\"if (a)\\nline 3\\n\", tooltip=\"line 3\", URL=\"#L3\"];",
      "\tn0 -> n1 [label=\"true\", color=\"#0072B2\", fontcolor=\"#0072B2\", style=bold];",
      "\tn0 -> n2 [label=\"false\", color=\"#D55E00\", fontcolor=\"#D55E00\", style=dotted",
      "\tn1 [id=\"node1\", shape=box, label=\"x;\\llines 4-6\\n\", tooltip=",
      "label=\"x;\\llines 4-6\\n\", tooltip=\"lines 4-6\", URL=\"#L4\"];",
      "\tn2 [id=\"node2\", shape=box, label=\"y;\\llines 8-10\\n\"",
      "\tn3 [id=\"node3\", shape=doublecircle, label=\"exit\\nline 11\\n\"", "\tn1 -> n3;"}},
    {"IfWithoutElseLeadsFalseToWhatFollows",
     JoinLines({"if (a)", "x;", "while (b)", "y;", "}"}),
     {"\tn0 -> n1 [label=\"true\"", "\tn0 -> n2 [label=\"false\"",
      "\tn2 [id=\"node2\", shape=diamond, label=\"while (b)\\nline 3\\n\""},
     {"\tn2 -> n3 [label"}},
    {"LoopBackEdgesAreDashed",
     JoinLines({"while (n > 0)", "{", "n--;", "}", "}"}),
     {"\tn1 -> n0 [style=dashed];", "\tn0 -> n1;", "\tn0 -> n2;"}},
    {"DoLoopPartsAreRoundedBoxes",
     JoinLines({"do", "{", "a--;", "} while (a > 0);", "}"}),
     {"\tn0 [id=\"node0\", shape=box, style=rounded, label=\"do\\la--;\\llines 1-3\\n\"",
      "\tn1 [id=\"node1\", shape=box, style=rounded, label=\"while (a > 0);\\nline 4\\n\"",
      "\tn1 -> n0 [style=dashed];"}},
    {"DoClosingLineAfterAConstructIsARoundedBox",
     JoinLines({"do", "{", "if (a)", "x;", "} while (a);", "}"}),
     {"\tn2 [id=\"node2\", shape=box, style=rounded, label=\"} while (a);\\nline 5\\n\""}},
    {"SwitchEdgesCarryTheirCases",
     JoinLines({"switch (x)", "{", "case 1:", "a = 3;", "break;", "case 2:", "default:", "a = 4;",
                "}", "}"}),
     {"\tn0 [id=\"node0\", shape=diamond, label=\"switch (x)\\nline 1\\n\"",
      "\tn0 -> n1 [label=\"case 1\"];", "\tn0 -> n2 [label=\"case 2, default\"];",
      "label=\"case 1:\\la = 3;\\lbreak;\\llines 3-5\\n\""}},
    {"CaseOfAConstructAndCasesOnTheirStatementLines",
     JoinLines({"switch (x)", "{", "case 0:", "case A::B:", "if (a)", "b();", "break;",
                "case 'c': y; break;", "case 'd': z; break;", "}", "}"}),
     {"\tn0 -> n1 [label=\"case 0, case A::B\"];", "\tn0 -> n3 [label=\"case 'c'\"];",
      "\tn0 -> n4 [label=\"case 'd'\"];"}},
    {"QuotesAndBackslashesAreEscaped",
     JoinLines({"if (strcmp(s, \"\\\"\\\\\") == 0)", "{", "t = '\\\\';", "}", "}"}),
     {"label=\"if (strcmp(s, \\\"\\\\\\\"\\\\\\\\\\\") == 0)\\nline 1\\n\"",
      "label=\"t = '\\\\\\\\';\\llines 2-4\\n\""}},
    {"AnglesAndAmpersandsShowAsWritten",
     JoinLines({"if (a < b && c > d)", "{", "s = \"&lt;\";", "}", "}"}),
     {"label=\"if (a < b &amp;&amp; c > d)\\n", "label=\"s = \\\"&amp;lt;\\\";\\l"}},
    {"LongLinesAreCutWithAnEllipsis",
     JoinLines({"if (" + std::string(10'000, 'x') + ")", "{",
                "s = \"" + fixtures::Repeat("\xC3\xA9", 100) + "\";", "}", "}"}),
     {"label=\"if (" + std::string(43, 'x') + kEllipsis + "\\nline 1\\n\"",
      "label=\"s = \\\"" + fixtures::Repeat("\xC3\xA9", 42) + kEllipsis + "\\llines 2-4"},
     {std::string(44, 'x'), fixtures::Repeat("\xC3\xA9", 43)}},
    {"BlocksOfManyLinesShowTheirStart",
     JoinLines({"while (a)", "{", "s1;", "s2;", "s3;", "s4;", "s5;", "s6;", "s7;", "}", "}"}),
     {"label=\"s1;\\ls2;\\ls3;\\ls4;\\ls5;\\l" + kEllipsis + "\\llines 2-10\\n\""},
     {"s6;"}},
    {"BytesThatAreNoUtf8BecomeReplacements",
     JoinLines({"if (c == '\xFF')", "{", "puts(\"\xC3\xA9\xC0\xAF\t\x01\");", "}", "}"}),
     {"label=\"if (c == '" + kReplacement + "')\\n",
      "label=\"puts(\\\"\xC3\xA9" + kReplacement + kReplacement + " " + kReplacement + "\\\");\\l"},
     {"\xFF", "\xC0", "\x01"}},
    {"TitleAndLinksNameTheLinesOfTheFile",
     JoinLines({"while (a)", "b;", "}"}),
     {"\tgraph [label=\"ns::CFoo::Count\\ncyclomatic complexity 3\"",
      "\tn0 [id=\"node0\", shape=diamond, label=\"while (a)\\nline 40\\n\", tooltip=",
      "label=\"while (a)\\nline 40\\n\", tooltip=\"line 40\", URL=\"#L40\"];"},
     {},
     "ns::CFoo::Count",
     40},
};

class LabelledGraphTest : public fixtures::CNodeListTableTest<LabelledRow> {};

TEST_P(LabelledGraphTest, SaysAndDrawsWhatTheGraphHolds) {
    const LabelledRow& row = GetParam();
    const std::string dot = DotOf(row);
    // The search is for substrings anywhere, so the order of the parts is not checked. EXPECT
    // rather than ASSERT lets one run report each missing part.
    for (const std::string& part : row.present) {
        EXPECT_NE(dot.find(part), std::string::npos) << "missing: " << part << "\nin:\n" << dot;
    }
    for (const std::string& part : row.absent) {
        EXPECT_EQ(dot.find(part), std::string::npos) << "present: " << part << "\nin:\n" << dot;
    }
}

// dot complains on standard error of what it cannot read well, bytes that are no UTF-8
// among them; each text must come through silently.
TEST_P(LabelledGraphTest, DotReadsItWithoutAComplaint) {
    const platform_test::CTempDirectory directory;
    const std::filesystem::path file = directory.Path() / "flow.dot";
    const std::filesystem::path errors = directory.Path() / "errors.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before dot opens it.
    std::ofstream(file, std::ios::binary) << DotOf(GetParam());
    const std::string command =
        "dot -Tsvg -o /dev/null '" + file.string() + "' 2> '" + errors.string() + "'";
    // This is the shell's wait status, so a dot that is not installed fails the test too. Warnings
    // need the check below, as dot can print them and still exit with 0.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(platform_test::ReadFile(errors), "");
}

INSTANTIATE_TEST_SUITE_P(Functions, LabelledGraphTest, ::testing::ValuesIn(kRows),
                         fixtures::RowName());

}  // namespace
