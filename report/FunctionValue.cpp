#include "report/FunctionValue.h"

#include <string>

#include "analysis/Node.h"
#include "analysis/Parser.h"
#include "graph/GraphBuilder.h"

namespace report {

std::int32_t FunctionValue(std::string_view text, const StackRunner& runWithStack,
                           const BuiltGraphSink& built) {
    const NodeListRelease release;
    const std::string copy(text);
    const auto length = static_cast<std::int32_t>(copy.size());
    CParser parser;
    CGraphBuilder builder;
    // One walk of both: the stack it needs is worked out once.
    runWithStack(text, [&] {
        parser.Parse(copy, length);
        builder.Build();
    });
    const std::int32_t value = builder.GetComplexity();
    if (built) {
        built(*GetNodeList(), value);
    }
    return value;
}

}  // namespace report
