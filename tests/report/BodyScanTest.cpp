// A function's body passed by the bytes that matter, against the same body cut token by
// token: the same closing brace, ccn and depth on random runs of what tokens are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "report/BodyScan.h"
#include "report/Tokens.h"

namespace {

struct Passed {
    std::size_t close = std::string_view::npos;
    report::BodyFigures figures;
};

// `body` after a `{`, cut token by token.
Passed PassedByTokens(const std::string& body) {
    const std::string code = "{" + body;
    report::CTokenList tokens(code);
    tokens.CutNext();
    Passed passed;
    std::int64_t depth = 0;
    while (tokens.CutNext()) {
        const report::Token& token = tokens[tokens.Size() - 1];
        const std::string_view text = token.Text();
        if (text == "{") {
            passed.figures.deepest = std::max(passed.figures.deepest, ++depth);
        } else if (text == "}") {
            if (depth-- == 0) {
                passed.close = static_cast<std::size_t>(token.start - code.data()) - 1;
                return passed;
            }
        } else if (text == "?" || text == "if" || text == "&&" || text == "||" || text == "for" ||
                   text == "case" || text == "while" || text == "catch") {
            ++passed.figures.ccn;
        }
    }
    return passed;
}

Passed PassedByBytes(const std::string& body) {
    // As the scanner gives it: the body's `{` before it in the same string.
    const std::string code = "{" + body;
    Passed passed;
    passed.close = report::PassBody(std::string_view(code).substr(1), passed.figures);
    return passed;
}

void ExpectSame(const std::string& body) {
    const Passed tokens = PassedByTokens(body);
    const Passed bytes = PassedByBytes(body);
    EXPECT_EQ(bytes.close, tokens.close) << body;
    if (tokens.close != std::string_view::npos) {
        EXPECT_EQ(bytes.figures.ccn, tokens.figures.ccn) << body;
        EXPECT_EQ(bytes.figures.deepest, tokens.figures.deepest) << body;
    }
}

TEST(BodyScanTest, FindsTheCloseAndTheFiguresOfABody) {
    const std::string body =
        "\n  if (a && b || c) { x = d ? 1 : 2; }\n  for (;;) { while (e) {} }\n"
        "  switch (f) { case 1: break; }\n  try {} catch (...) {}\n  return 0;\n}\nint g() {}";
    Passed passed;
    const std::string code = "{" + body;
    passed.close = report::PassBody(std::string_view(code).substr(1), passed.figures);
    EXPECT_EQ(passed.close, body.find("}\nint"));
    EXPECT_EQ(passed.figures.ccn, 9);
    EXPECT_EQ(passed.figures.deepest, 2);
    ExpectSame(body);
}

// Words that only look like keywords, keywords that numbers and literals take in, and
// pairs of `&` and `|` as the tokens make them.
TEST(BodyScanTest, CountsWhatTheTokensCount) {
    for (const char* body :
         {"iff fo forx cases whiles catcher xif _if $if \xC3\xA9if if2 }", "1if 1.if 1e+if 1'if }",
          ".5if ..5if ...5 x.if a->if ::if }", "'if' \"while\" '}' \"{\" }", "&&& ||| & | &&|| }",
          "if", "'never closed }", "{ { } }", "0x1f 0xif 1'000'000 }"}) {
        ExpectSame(body);
    }
}

TEST(BodyScanTest, AgreesWithTheTokensOnRandomBodies) {
    const char* pieces[] = {"if", "iff", "xif", "for", "fo", "case",    "catch", "while",    "wh",
                            "1",  "1.",  ".5",  "1e+", "'",  "\"",      "'x'",   "\"s\"",    "&",
                            "&&", "|",   "||",  "?",   "{",  "}",       "...",   "..",       ".",
                            "::", "->",  " ",   "\n",  "\t", "$",       "_",     "\xC3\xA9", "0x",
                            "i",  "f",   "c",   "a",   "w",  "h",       "-",     "+",        "(",
                            ")",  ";",   "x",   "9",   "e",  "        "};
    std::mt19937 random(20261226);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<std::size_t> length(0, 80);
    for (int round = 0; round < 20000; ++round) {
        std::string body;
        for (std::size_t count = length(random); count > 0; --count) {
            body += pieces[piece(random)];
        }
        body += "}";
        ExpectSame(body);
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
