#include "tests/support/AnalysisFixtures.h"

#include <utility>

#include "analysis/Parser.h"
#include "graph/GraphBuilder.h"

namespace fixtures {

namespace {

void AppendCounter(std::string& fields, const char* name, std::int32_t value) {
    if (value == 0) {
        return;
    }
    fields += fields.empty() ? "" : " ";
    fields += name;
    fields += "=" + std::to_string(value);
}

void AppendFlag(std::string& fields, const char* name, bool value) {
    if (!value) {
        return;
    }
    fields += fields.empty() ? "" : " ";
    fields += name;
}

void ExpectNoFault(const char* stage, const std::string& fault) {
    if (!fault.empty()) {
        ADD_FAILURE() << stage << ": " << fault;
    }
}

}  // namespace

Node MakeNode(const NodeFields& fields) {
    Node node;
    node.label = fields.label;
    node.level = fields.level;
    node.word = fields.word;
    node.inwhile = fields.inwhile;
    node.haselse = fields.haselse;
    node.iselse = fields.iselse;
    node.inelse = fields.inelse;
    node.indo = fields.indo;
    node.inif = fields.inif;
    node.casenum = fields.casenum;
    node.incase = fields.incase;
    node.number = fields.number;
    return node;
}

std::string JoinLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    bool first = true;
    for (std::string_view line : lines) {
        if (!first) {
            text += '\n';
        }
        text += line;
        first = false;
    }
    return text;
}

std::vector<std::string> PrepareLines(const std::string& text) {
    // Released first: the parser takes the list that exists when it is constructed.
    ReleaseNodeList();
    CParser parser;
    parser.Parse(text, static_cast<std::int32_t>(text.size()));
    ExpectNoFault("after the parse", invariants::FindParseFault(*GetNodeList()));
    return parser.Lines();
}

const NodeList& ParseText(const std::string& text) {
    PrepareLines(text);
    return *GetNodeList();
}

NodeList& SetNodeList(std::vector<Node> nodes) {
    ReleaseNodeList();
    NodeList& list = *GetNodeList();
    list = std::move(nodes);
    return list;
}

BuiltGraph BuildGraph() {
    CGraphBuilder builder;
    builder.Build();
    const std::int32_t value = builder.GetComplexity();
    ExpectNoFault("after the build", invariants::FindBuildFault(*GetNodeList(), value));
    return {ChildPositions(*GetNodeList()), value};
}

BuiltGraph ParseAndBuild(const std::string& text) {
    ParseText(text);
    return BuildGraph();
}

Children ChildPositions(const NodeList& nodes) {
    return invariants::GraphOf(nodes);
}

std::string DescribeNode(const Node& node) {
    std::string fields;
    AppendCounter(fields, "inwhile", node.inwhile);
    AppendCounter(fields, "inif", node.inif);
    AppendCounter(fields, "inelse", node.inelse);
    AppendCounter(fields, "indo", node.indo);
    AppendCounter(fields, "casenum", node.casenum);
    AppendFlag(fields, "haselse", node.haselse);
    AppendFlag(fields, "iselse", node.iselse);
    AppendFlag(fields, "incase", node.incase);
    std::string text = node.label + "|" + std::to_string(node.level) + "|" + node.word;
    return fields.empty() ? text : text + "|" + fields;
}

std::vector<std::string> DescribeNodes(const NodeList& nodes) {
    std::vector<std::string> descriptions;
    for (const Node& node : nodes) {
        descriptions.push_back(DescribeNode(node));
    }
    return descriptions;
}

::testing::AssertionResult HoldsLinkedListInvariants(const NodeList& nodes) {
    const std::string fault = invariants::FindLinkFault(nodes);
    if (!fault.empty()) {
        return ::testing::AssertionFailure() << fault;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace fixtures
