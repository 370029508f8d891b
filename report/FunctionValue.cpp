#include "report/FunctionValue.h"

#include <optional>
#include <string>

#include "analysis/Parser.h"
#include "graph/GraphBuilder.h"

namespace report {
namespace {

// A function longer than this gives up its parser once parsed, as the single-function run
// does, so that the build takes the pages of its line list (a function of 30,000 lines: 280
// page faults fewer); a shorter one leaves the parser's room to the next function.
constexpr std::size_t kLongestKeptText = std::size_t{64} << 10;

}  // namespace

struct CFunctionAnalysis::Parts {
    NodeList nodes;
    std::optional<CParser> parser;
    CGraphBuilder builder{nodes};
};

CFunctionAnalysis::CFunctionAnalysis() = default;
CFunctionAnalysis::~CFunctionAnalysis() = default;

std::int32_t CFunctionAnalysis::Value(std::string_view text, const StackRunner& runWithStack,
                                      const BuiltGraphSink& built) {
    if (!m_parts) {
        m_parts = std::make_unique<Parts>();
    }
    Parts& parts = *m_parts;
    parts.nodes.clear();
    if (!parts.parser) {
        parts.parser.emplace(parts.nodes);
    }
    // One walk of both: the stack it needs is worked out once.
    runWithStack(text, [&parts, text] {
        parts.parser->Parse(text, static_cast<std::int32_t>(text.size()));
        if (text.size() > kLongestKeptText) {
            parts.parser.reset();
        }
        parts.builder.Build();
    });
    const std::int32_t value = parts.builder.GetComplexity();
    if (built) {
        built(parts.nodes, value);
    }
    return value;
}

}  // namespace report
