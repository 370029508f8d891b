// Finding functions: each kind of definition, what is skipped, and the #if branches; the
// tokens and line marks the scan is made of, wherever a sixteen-byte block falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/CleanSource.h"
#include "report/FunctionScanner.h"
#include "report/Tokens.h"

namespace {

// Lines `first` to `last` of `text`, line ends included, counted a line at a time.
std::string_view LinesOf(std::string_view text, std::uint32_t first, std::uint32_t last) {
    std::size_t begin = 0;
    for (std::uint32_t line = 1; line < first; ++line) {
        begin = text.find('\n', begin) + 1;
    }
    std::size_t end = begin;
    for (std::uint32_t line = first; line <= last && end < text.size(); ++line) {
        end = std::min(text.find('\n', end), text.size() - 1) + 1;
    }
    return text.substr(begin, end - begin);
}

// "name start line end" per function, in order; each function's bytes are its lines.
std::vector<std::string> Found(const std::string& text) {
    const report::ScanResult scan = report::ScanFunctions(text);
    std::vector<std::string> found;
    if (!scan.problem.empty()) {
        found.push_back("problem: " + scan.problem);
    }
    for (const report::FoundFunction& function : scan.functions) {
        found.push_back(function.name + " " + std::to_string(function.start) + " " +
                        std::to_string(function.line) + " " + std::to_string(function.end));
        EXPECT_EQ(std::string_view(text).substr(function.textBegin,
                                                function.textEnd - function.textBegin),
                  LinesOf(text, function.start, function.end))
            << function.name;
    }
    return found;
}

struct ScanCase {
    const char* what;
    const char* text;
    std::vector<std::string> found;
};

const ScanCase kCases[] = {
    {"free function", "int f(int a)\n{\n  return a;\n}\n", {"f 1 1 4"}},
    {"return type on its own line", "static int\nf (void)\n{\n}\n", {"f 1 2 4"}},
    {"template header",
     "template <typename T,\n  typename U>\nT max(T a, U b) { return a; }\n",
     {"max 1 3 3"}},
    {"members in a class body",
     "class C : public B {\npublic:\n  C() : m_a(1), m_b{2} {}\n  ~C() {}\n"
     "  int Get() const { return m_a; }\n  void Set(int);\n  int m_a; int m_b;\n};\n",
     {"C::C 3 3 3", "C::~C 4 4 4", "C::Get 5 5 5"}},
    {"out-of-class definition in a namespace",
     "namespace ns {\nvoid C::Run()\n{\n}\n}  // namespace ns\n",
     {"ns::C::Run 2 2 4"}},
    {"nested and anonymous namespaces, extern C",
     "namespace a::b {\nnamespace {\nextern \"C\" {\nint g() { return 0; }\n}\n}\n}\n",
     {"a::b::g 4 4 4"}},
    {"operators",
     "struct S {\n  bool operator()(int a) const { return a; }\n"
     "  S& operator=(const S&) { return *this; }\n  operator bool() const { return true; }\n};\n"
     "bool operator<(S, S) { return false; }\n",
     {"S::operator() 2 2 2", "S::operator= 3 3 3", "S::operator bool 4 4 4", "operator< 6 6 6"}},
    {"old-style C", "int\nadd(a, b)\n  int a;\n  char *b;\n{\n  return a;\n}\n", {"add 1 2 7"}},
    {"lambdas and local classes stay in their function",
     "void f() {\n  auto g = [](int x) { return x; };\n  struct L { void h() {} };\n}\n",
     {"f 1 1 4"}},
    {"initialisers and enums are no functions",
     "int a[] = {1, 2};\nenum E { kA, kB };\nauto l = [] { return 1; };\nint g() { return 0; }\n",
     {"g 4 4 4"}},
    {"braces in comments, strings, characters and raw strings",
     "// {\n/* } { */\nvoid f() {\n  const char* s = \"}\";\n  char c = '{';\n"
     "  auto r = R\"x(\n}\n)x\";\n}\n",
     {"f 3 3 9"}},
    {"a line continuation in a comment", "// not code \\\n{\nvoid f() {}\n", {"f 3 3 3"}},
    {"digit separators are no character literals",
     "int f() { return 1'000; }\nint g() {}\n",
     {"f 1 1 1", "g 2 2 2"}},
    {"a header split across #if branches is found once and whole",
     "#ifdef WIDE\nint f(int a, int b) {\n#else\nint f(int a) {\n#endif\n  return a;\n}\n",
     {"f 2 2 7"}},
    {"a function in each branch of an #if group",
     "namespace n {\n#ifdef _WIN32\nvoid f() { win(); }\n#else\nvoid f() { posix(); }\n#endif\n}\n",
     {"n::f 3 3 3", "n::f 5 5 5"}},
    {"braces that pair across two groups testing one macro both ways",
     "#ifndef SHARED\n# define EXTERN extern\n#else\nstruct g\n{\n#endif\n  int a;\n"
     "#if defined SHARED\n};\n#endif\nint f(void) {\n}\n",
     {"f 11 11 12"}},
    {"#if 0 is dead code", "#if 0\nvoid old() {}\n#else\nvoid now() {}\n#endif\n", {"now 4 4 4"}},
    {"a macro without a semicolon before a namespace or a function",
     "PUSH_WARNINGS(4251)\nnamespace n {\nhidden_def (x)\nint g(void) {}\n}\n",
     {"n::g 4 4 4"}},
    {"a name in parentheses, and old-style parameters that point to functions",
     "wint_t\n(towupper_l) (wint_t c)\n{\n}\n"
     "int\nonce (control, routine)\n  int *control;\n  void (*routine) (void);\n{\n}\n",
     {"towupper_l 1 2 4", "once 5 6 10"}},
    {"a block that a macro makes a function of ends its statement",
     "PARSER\n(,\n  if (a) { x = 1; }\n)\nint g(void) {}\n",
     {"g 5 5 5"}},
    {"braces inside a constructor's initialiser arguments",
     "struct D {\n  D() : B({}, 1),\n      m(T{}) {}\n};\n",
     {"D::D 2 2 3"}},
    {"unbalanced closing brace",
     "void f() {}\n}\n",
     {"problem: unbalanced braces: the '}' on line 2 closes nothing"}},
    {"unclosed brace",
     "void f() {\n",
     {"problem: unbalanced braces: the '{' on line 1 is never closed"}},
    {"a comment that never ends",
     "void f() {}\n/* open\n",
     {"problem: a comment that never ends (opened on line 2)"}},
    {"a raw string that never ends",
     "auto s = R\"(\n",
     {"problem: a raw string that never ends (opened on line 1)"}},
};

class FunctionScannerTest : public testing::TestWithParam<ScanCase> {};

TEST_P(FunctionScannerTest, FindsEachDefinitionWithItsLines) {
    EXPECT_EQ(Found(GetParam().text), GetParam().found) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Kinds, FunctionScannerTest, testing::ValuesIn(kCases));

// The column of each name (1-based, in bytes), where the warnings formats point.
TEST(FunctionScannerColumnTest, PointsAtTheName) {
    const struct {
        const char* text;
        std::vector<std::uint32_t> columns;
    } cases[] = {
        {"f() {}\n", {1}},
        {"int f() {}\n", {5}},
        {"\tstatic int  f() {}\n", {14}},
        {"/* c */ int f() {}\n", {13}},
        {"const char* s = R\"(a\nb)\"; int f() {}\n", {10}},
        {"namespace n {\nvoid C::Run() {}\n}\n", {9}},
        {"int g(int a,\n      int b) { return a; } void caf\xC3\xA9() {}\n", {5, 33}},
    };
    for (const auto& row : cases) {
        std::vector<std::uint32_t> columns;
        for (const report::FoundFunction& function : report::ScanFunctions(row.text).functions) {
            columns.push_back(function.column);
        }
        EXPECT_EQ(columns, row.columns) << row.text;
    }
}

// Each word and operator that adds a way through counts once; words that only begin like
// one, and the single `&` and `|`, do not.
TEST(FunctionScannerCcnTest, CountsEachWayThrough) {
    const report::ScanResult scan = report::ScanFunctions(
        "void f() {\n  if (a && b || c) for (;;) while (d) switch (e) { case 1: g(x ? y : z); }\n"
        "  try {} catch (...) {}\n  iff(format, casey, whilst, catcher, a & b | c, ::n);\n}\n");
    ASSERT_EQ(scan.functions.size(), 1U) << scan.problem;
    EXPECT_EQ(scan.functions[0].figures[report::Index(report::Metric::kCcn)], 9);
}

// The cleaner and Tokenize pass over runs a block at a time: moving the text by one byte
// at a time moves each comment, literal, brace and line end across a block's edges.
TEST(FunctionScannerShiftTest, FindsTheSameWhereverTheBlocksFall) {
    const std::string function =
        "int f(int a) {\n  if (a && a > 1) { return 1; }\n"
        "  return \"}\"[0] == '{' ? 2 : 3;\n}\n";
    for (std::size_t shift = 0; shift < 40; ++shift) {
        const std::string pad(shift, ' ');
        std::string text = pad;
        text.append("// c\n").append(pad).append("/* ").append(shift, '*').append(" */\n");
        text.append(pad).append(function);
        const report::ScanResult scan = report::ScanFunctions(text);
        ASSERT_EQ(scan.functions.size(), 1U) << shift << ": " << scan.problem;
        const report::FoundFunction& found = scan.functions[0];
        EXPECT_EQ(Found(text), std::vector<std::string>{"f 3 3 6"}) << shift;
        EXPECT_EQ(found.column, shift + 5) << shift;
        EXPECT_EQ(found.figures[report::Index(report::Metric::kCcn)], 4) << shift;
        EXPECT_EQ(found.figures[report::Index(report::Metric::kNloc)], 4) << shift;
    }
}

// Each token as "text@line".
std::string Tokens(const std::string& code) {
    std::string tokens;
    for (const report::Token& token : report::Tokenize(code)) {
        tokens.append(tokens.empty() ? "" : " ").append(token.Text()).append("@");
        tokens.append(std::to_string(token.line));
    }
    return tokens;
}

TEST(TokenizeTest, CutsWordsNumbersLiteralsAndPunctuation) {
    const struct {
        std::string code;
        std::string tokens;
    } cases[] = {
        {"a::b->c && d || e...f.g", "a@1 ::@1 b@1 ->@1 c@1 &&@1 d@1 ||@1 e@1 ...@1 f@1 .@1 g@1"},
        {"x = 1.5e+3 + .5 - 1'000;", "x@1 =@1 1.5e+3@1 +@1 .5@1 -@1 1'000@1 ;@1"},
        {"caf\xC3\xA9 $id _", "caf\xC3\xA9@1 $id@1 _@1"},
        // A raw string's blanked contents keep their line ends.
        {"s = \"  \n\n  \" ;\nt", "s@1 =@1 \"  \n\n  \"@1 ;@3 t@4"},
        {"'", "'@1"},
        {"a:", "a@1 :@1"},
        {"\t\r\f\v-\n\n-", "-@1 -@3"},
        {"last", "last@1"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Tokens(row.code), row.tokens) << row.code;
    }
}

// Blank runs of every length, line ends among them, before and after the blocks' edges.
TEST(TokenizeTest, CountsTheLinesOfBlankRuns) {
    for (std::size_t length = 0; length < 40; ++length) {
        const std::string blanks(length, ' ');
        std::string code = "a";
        code.append(blanks).append("\n").append(blanks).append("\n\t\n").append(blanks);
        code.append("b").append(blanks).append("\n").append(length, '\n').append("c");
        EXPECT_EQ(Tokens(code), "a@1 b@4 c@" + std::to_string(length + 5)) << length;
    }
}

// Tokenize ends a word sixteen bytes at a time: every byte, placed in the first and second
// block at their edges and in the tail after the last whole block, ends a word exactly
// where a look byte by byte would.
TEST(TokenizeTest, EndsWordsAtEveryByteWhereverTheBlocksFall) {
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        for (const std::size_t at : {5U, 16U, 17U, 32U, 33U, 38U}) {
            std::string code(40, 'w');
            code[at] = byte;
            const report::CTokenList tokens = report::Tokenize(code);
            ASSERT_GT(tokens.Size(), 0U);
            const std::size_t expected = report::IsWordChar(byte) ? code.size() : at;
            EXPECT_EQ(tokens[0].size, expected) << "byte " << value << " at " << at;
        }
    }
}

// A literal's contents are blanked up to its closing quote, with escaped quotes and
// backslashes on either side of a block's edge, continued lines and literals cut short.
TEST(CleanSourceTest, BlanksLiteralContentsWhereverTheEscapesFall) {
    for (std::size_t length = 0; length < 40; ++length) {
        for (const std::string escape : {"\\\"", "\\\\", "\\n"}) {
            const std::string contents = std::string(length, 'a') + escape + "bb";
            const std::string code = "s(\"" + contents + "\");";
            EXPECT_EQ(report::CleanSource(code).code,
                      "s(\"" + std::string(contents.size(), ' ') + "\");")
                << code;
        }
    }
    const struct {
        std::string text;
        std::string code;
    } cases[] = {
        {"c = '\\'';", "c = '  ';"},
        {"s(\"ab\\\r\ncd\");", "s(\"    \n  \");"},
        {"s(\"ab\\", "s(    "},
        {"s(\"ab\nc", "s(   \nc"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(report::CleanSource(row.text).code, row.code) << row.text;
    }
}

// Directives, comments, a branch not taken and a continuation's backslash become blanks;
// every line end stays where it was.
TEST(CleanSourceTest, BlanksAllButCodeAndLineEnds) {
    const std::string text =
        "#include <a.h>\nint x; // c\n#if 0\nint y;\n#else\nint z; /* d */\n#endif\na \\\nb\n";
    const std::string code =
        "              \nint x;     \n     \n      \n     \nint z;        \n      \na  \nb\n";
    EXPECT_EQ(report::CleanSource(text).code, code);
}

// Text that cannot be scanned still has a mark for each of its lines.
TEST(CleanSourceTest, MarksEveryLineOfTextThatCannotBeScanned) {
    const report::CleanedSource cleaned = report::CleanSource("a;\n/* open\n\n");
    EXPECT_FALSE(cleaned.problem.empty());
    EXPECT_EQ(cleaned.hasCode, (std::vector<std::uint8_t>{1, 0, 0, 0}));
}

}  // namespace
