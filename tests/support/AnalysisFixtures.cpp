#include "tests/support/AnalysisFixtures.h"

#include <algorithm>
#include <cstddef>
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
    return {ChildPositions(*GetNodeList()), builder.GetComplexity()};
}

BuiltGraph ParseAndBuild(const std::string& text) {
    ParseText(text);
    return BuildGraph();
}

Children ChildPositions(const NodeList& nodes) {
    Children positions;
    for (const Node& node : nodes) {
        std::vector<std::int32_t>& row = positions.emplace_back();
        for (const Node* child : node.children) {
            // Compared by address only, so a stray pointer is reported, not followed.
            std::int32_t found = -1;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                if (child == &nodes[i]) {
                    found = static_cast<std::int32_t>(i);
                }
            }
            row.push_back(found);
        }
    }
    return positions;
}

std::int32_t CountEdges(const NodeList& nodes) {
    std::size_t edges = 0;
    for (const Node& node : nodes) {
        edges += node.children.size();
    }
    return static_cast<std::int32_t>(edges);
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
    const Children positions = ChildPositions(nodes);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto position = static_cast<std::int32_t>(i);
        if (nodes[i].number != position) {
            return ::testing::AssertionFailure()
                   << "node " << i << " has number " << nodes[i].number;
        }
        const std::vector<std::int32_t>& row = positions[i];
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (row[k] < 0) {
                return ::testing::AssertionFailure()
                       << "node " << i << " lists a child outside the list";
            }
            if (row[k] == position) {
                return ::testing::AssertionFailure() << "node " << i << " lists itself";
            }
            if (std::find(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(k), row[k]) !=
                row.begin() + static_cast<std::ptrdiff_t>(k)) {
                return ::testing::AssertionFailure()
                       << "node " << i << " lists node " << row[k] << " twice";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HoldsParsedListInvariants(const NodeList& nodes) {
    if (nodes.empty()) {
        return ::testing::AssertionFailure() << "no final node";
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].children.empty() || nodes[i].number != 0) {
            return ::testing::AssertionFailure()
                   << "node " << i << " is linked or numbered before the build";
        }
    }
    const Node& last = nodes.back();
    if (last.label != "}" || last.level != 0 || !last.word.empty()) {
        return ::testing::AssertionFailure() << "last node is " << DescribeNode(last);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace fixtures
