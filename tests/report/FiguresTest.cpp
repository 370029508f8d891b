// The figures the scanner gives each function, and the comments that keep one out of the
// warnings.
#include <gtest/gtest.h>

#include <string>

#include "report/FunctionScanner.h"

namespace {

using report::Index;
using report::Metric;

// Scans small pieces of source text and checks the four figures reported for the function in each,
// then which metrics an ignore comment switches off. The first test runs once for each row of
// kCases; the second scans one text with five functions, so that a mark reaching the wrong
// neighbour shows.
struct FiguresCase {
    const char* what;
    const char* text;
    std::int64_t ccn;
    std::int64_t nloc;
    std::int64_t params;
    std::int64_t depth;
};

// The expected numbers are ccn, nloc, params and depth. ccn starts at 1: the row with case and
// catch gives 1 + 2 cases + catch + && + || + ? = 7, and default adds nothing. A do loop counts
// through its while. Commas inside <> or nested parentheses do not separate parameters, and the
// body's own braces are not part of the depth.
const FiguresCase kCases[] = {
    {"straight code", "void f()\n{\n  g();\n}\n", 1, 4, 0, 0},
    {"if and else if count once each, else not",
     "int f(int a) {\n  if (a) { return 1; }\n  else if (a > 2) { return 2; }\n  else { return 3; "
     "}\n}\n",
     3, 5, 1, 1},
    {"loops: for, while, and a do loop once",
     "void f(int n) {\n  for (;;) {}\n  while (n) {}\n  do { --n; } while (n);\n}\n", 4, 5, 1, 1},
    {"each case, catch, &&, || and ?:",
     "int f(int a, int b) {\n  switch (a) { case 1: case 2: break; default: break; }\n"
     "  try { g(); } catch (...) {}\n  return a && b || !a ? 1 : 0;\n}\n",
     7, 5, 2, 1},
    {"keywords in comments and strings do not count",
     "void f() {\n  // if (a) while (b)\n  g(\"if && ||\");\n}\n", 1, 3, 0, 0},
    {"blank and comment lines are no code", "void f()\n{\n\n  /* a\n     b */\n  g();  // c\n}\n",
     1, 4, 0, 0},
    {"(void) and template arguments in parameters",
     "int f(std::map<int, int> m, void (*cb)(int, int), int x = g(1, 2)) {\n}\n", 1, 2, 3, 0},
    {"no parameters", "int f(void) {\n}\n", 1, 2, 0, 0},
    {"nesting counts braces inside the body",
     "void f() {\n  if (a) {\n    while (b) {\n      { g(); }\n    }\n  }\n}\n", 3, 7, 0, 3},
};

class FiguresTest : public testing::TestWithParam<FiguresCase> {};

TEST_P(FiguresTest, CountsEachFigure) {
    const FiguresCase& row = GetParam();
    const report::ScanResult scan = report::ScanFunctions(row.text);
    // Stops the test here if the count is wrong, since the next line reads element 0.
    ASSERT_EQ(scan.functions.size(), 1U) << row.what;
    const report::Figures& figures = scan.functions[0].figures;
    EXPECT_EQ(figures[Index(Metric::kCcn)], row.ccn) << row.what;
    EXPECT_EQ(figures[Index(Metric::kNloc)], row.nloc) << row.what;
    EXPECT_EQ(figures[Index(Metric::kParams)], row.params) << row.what;
    EXPECT_EQ(figures[Index(Metric::kDepth)], row.depth) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Rows, FiguresTest, testing::ValuesIn(kCases));

// The numbers beside the text are its line numbers. A mark works from the line above a function,
// from inside it or from its own line.
TEST(IgnoreMarksTest, KeepTheirFunctionOutAndNoOther) {
    const std::string text =
        "void a() {\n}\n"                                    // 1-2: no mark
        "// quillmoss: ignore\n"                             // 3: above b
        "void b() {\n}\n"                                    // 4-5
        "void c() {\n  // quillmoss: ignore ccn, nloc\n}\n"  // 6-8: inside c
        "void d() {}  // quillmoss: ignore depth\n"          // 9: on d's line
        "void e() {\n}\n";                                   // 10-11: the line above is d's
    const report::ScanResult scan = report::ScanFunctions(text);
    ASSERT_EQ(scan.functions.size(), 5U);
    const auto ccn = report::Bit(Metric::kCcn);
    const auto nloc = report::Bit(Metric::kNloc);
    const auto depth = report::Bit(Metric::kDepth);
    EXPECT_EQ(scan.functions[0].ignored, 0);
    // A mark that names no metric covers all of them.
    EXPECT_EQ(scan.functions[1].ignored, report::kAllMetrics);
    // `ignored` is a set of bits, one for each metric, so two named metrics are joined with |.
    EXPECT_EQ(scan.functions[2].ignored, ccn | nloc);
    EXPECT_EQ(scan.functions[3].ignored, depth);
    // The mark on the line above e follows d's code, so it belongs to d alone.
    EXPECT_EQ(scan.functions[4].ignored, 0);
}

}  // namespace
