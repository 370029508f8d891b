#include "report/FunctionValue.h"

#include <string>

#include "analysis/Parser.h"
#include "graph/GraphBuilder.h"

namespace report {

struct CFunctionAnalysis::Parts {
    NodeList nodes;
    std::string text;  // the parser reads a whole string
    CParser parser{nodes};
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
    parts.text.assign(text);
    // One walk of both: the stack it needs is worked out once.
    runWithStack(text, [&parts] {
        parts.parser.Parse(parts.text, static_cast<std::int32_t>(parts.text.size()));
        parts.builder.Build();
    });
    const std::int32_t value = parts.builder.GetComplexity();
    if (built) {
        built(parts.nodes, value);
    }
    return value;
}

}  // namespace report
