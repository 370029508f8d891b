// A report worker's analysis, used for function after function, gives each function what a
// new analysis gives: nothing of the one before carries over, however that one ended.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/FunctionValue.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

struct Analysed {
    std::int32_t value = 0;
    std::vector<std::string> nodes;  // every field the parser sets
    fixtures::Children children;
};

Analysed Analyse(report::CFunctionAnalysis& analysis, const std::string& text) {
    const report::StackRunner direct = [](std::string_view, const std::function<void()>& walk) {
        walk();
    };
    Analysed analysed;
    analysed.value = analysis.Value(text, direct, [&](const NodeList& nodes, std::int32_t) {
        analysed.nodes = fixtures::DescribeNodes(nodes);
        analysed.children = fixtures::ChildPositions(nodes);
    });
    return analysed;
}

// Texts that end inside constructs, deep ones and plain ones; the megabyte texts are left
// out, as every text here is analysed once after each of the others.
std::vector<std::string> Texts() {
    std::vector<std::string> texts = {
        fixtures::JoinLines({"int f(int a)", "{", "switch (a)", "{", "case 1:", "if (a)", "x;",
                             "else", "y;", "break;", "default:", "do {", "z;", "} while (a);", "}",
                             "return a;", "}"}),
        "x;",
        "",
    };
    for (const fixtures::OddText& odd : fixtures::OddTexts()) {
        if (odd.text.size() < (std::size_t{64} << 10)) {
            texts.push_back(odd.text);
        }
    }
    return texts;
}

TEST(FunctionAnalysisTest, GivesEachTextWhatANewAnalysisGivesWhateverCameBefore) {
    const std::vector<std::string> texts = Texts();
    std::vector<Analysed> fresh;
    for (const std::string& text : texts) {
        report::CFunctionAnalysis analysis;
        fresh.push_back(Analyse(analysis, text));
    }
    report::CFunctionAnalysis reused;
    for (std::size_t before = 0; before < texts.size(); ++before) {
        for (std::size_t after = 0; after < texts.size(); ++after) {
            Analyse(reused, texts[before]);
            const Analysed analysed = Analyse(reused, texts[after]);
            SCOPED_TRACE("text " + std::to_string(after) + " after text " + std::to_string(before));
            ASSERT_EQ(fresh[after].value, analysed.value);
            ASSERT_EQ(fresh[after].nodes, analysed.nodes);
            ASSERT_EQ(fresh[after].children, analysed.children);
        }
    }
}

// A text longer than a parser is kept for: the parser goes once it is parsed, and a new one
// serves the next text.
TEST(FunctionAnalysisTest, TextsAfterALongOneGetWhatANewAnalysisGives) {
    std::string longText = "int f(int a)\n{\n";
    while (longText.size() <= (std::size_t{64} << 10)) {
        longText += "if (a)\nx;\n";
    }
    longText += "}\n";
    std::vector<std::string> texts = Texts();
    texts.push_back(longText);
    report::CFunctionAnalysis reused;
    for (std::size_t after = 0; after < texts.size(); ++after) {
        report::CFunctionAnalysis analysis;
        const Analysed fresh = Analyse(analysis, texts[after]);
        Analyse(reused, longText);
        const Analysed analysed = Analyse(reused, texts[after]);
        SCOPED_TRACE("text " + std::to_string(after));
        ASSERT_EQ(fresh.value, analysed.value);
        ASSERT_EQ(fresh.nodes, analysed.nodes);
        ASSERT_EQ(fresh.children, analysed.children);
    }
}

}  // namespace
