// A parser used for one text after another: each parse starts as a new parser's would,
// also after one that threw part way through, deep inside constructs.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "analysis/LineIndex.h"
#include "analysis/Node.h"
#include "analysis/Parser.h"
#include "analysis/ParserRules.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::JoinLines;

// The questions of constructs a parse may still ask before it throws, as running out of
// memory would stop it.
std::size_t g_questionsLeft = std::numeric_limits<std::size_t>::max();

// The line index, its construct question failing once g_questionsLeft has run out.
class CFailingLines : public CLineIndex {
public:
    Construct ConstructAt(std::size_t line) const {
        if (g_questionsLeft == 0) {
            throw std::bad_alloc();
        }
        --g_questionsLeft;
        return CLineIndex::ConstructAt(line);
    }
};

std::vector<std::string> Parsed(CParserOf<CFailingLines>& parser, NodeList& nodes,
                                const std::string& text) {
    nodes.clear();
    parser.Parse(text, static_cast<std::int32_t>(text.size()));
    return fixtures::DescribeNodes(nodes);
}

TEST(ParserReuseTest, StartsEachParseAsANewParserWhereverTheOneBeforeStopped) {
    // Every mark set at once: a do in a while in an else in an if in a case of a switch.
    const std::string deep =
        JoinLines({"switch (a)", "{", "case 1:", "if (b)", "x;", "else", "{", "while (c)", "{",
                   "do {", "if (d)", "y;", "} while (e);", "}", "}", "break;", "}"});
    const std::string plain = JoinLines({"while (b)", "y;", "if (a)", "x;"});
    NodeList freshNodes;
    CParserOf<CFailingLines> fresh(freshNodes);
    const std::vector<std::string> want = Parsed(fresh, freshNodes, plain);

    NodeList nodes;
    CParserOf<CFailingLines> reused(nodes);
    for (std::size_t questions = 0;; ++questions) {
        g_questionsLeft = questions;
        bool threw = false;
        try {
            Parsed(reused, nodes, deep);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        g_questionsLeft = std::numeric_limits<std::size_t>::max();
        SCOPED_TRACE("after a parse stopped at question " + std::to_string(questions));
        ASSERT_EQ(want, Parsed(reused, nodes, plain));
        if (!threw) {
            break;
        }
    }
}

}  // namespace
