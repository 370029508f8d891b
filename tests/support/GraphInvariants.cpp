/*
 * Checks node lists and flow graphs against structural rules and returns the first broken rule as
 * text. GraphOf turns child pointers into list positions, so the shape and value checks work on
 * plain integers and serve graphs read back from DOT text as well. The order of checks matters:
 * numbers come before shape, and shape before value, because the component count uses children as
 * indexes without a range test. No state is kept between calls.
 */
#include "tests/support/GraphInvariants.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <numeric>
#include <system_error>

namespace invariants {
namespace {

std::string NodeText(std::size_t position) {
    return "node " + std::to_string(position);
}

// The position of `child` in `nodes`, compared as addresses so that a pointer outside the
// list is caught rather than subtracted.
std::int32_t PositionOf(const NodeList& nodes, const Node* child) {
    // Subtracting pointers into different arrays is undefined, so the test runs on integers. The
    // remainder catches an address inside the storage that is not the start of a node: were a node
    // 64 bytes, offset 128 would give position 2 and offset 130 would give -1. In an empty list
    // start and end coincide, so no address fits.
    const auto begin = reinterpret_cast<std::uintptr_t>(nodes.data());
    const auto address = reinterpret_cast<std::uintptr_t>(child);
    if (address < begin || address >= begin + nodes.size() * sizeof(Node) ||
        (address - begin) % sizeof(Node) != 0) {
        return -1;
    }
    return static_cast<std::int32_t>((address - begin) / sizeof(Node));
}

// A whole-text decimal number, nothing before or after it.
std::optional<std::int32_t> ReadNumber(std::string_view text) {
    std::int32_t value = 0;
    // from_chars skips no blanks and takes no plus sign, but it does take a minus, so "-1" reads
    // as -1. For "12x" it stops at the x, which the comparison of `end` turns into a refusal; a
    // number too large for 32 bits sets `error`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string FindNumberFault(const NodeList& nodes) {
    for (std::size_t position = 0; position < nodes.size(); ++position) {
        if (nodes[position].number != static_cast<std::int32_t>(position)) {
            return NodeText(position) + " has number " + std::to_string(nodes[position].number);
        }
    }
    return "";
}

std::string FindShapeFault(const Graph& graph) {
    const auto size = static_cast<std::int32_t>(graph.size());
    for (std::size_t from = 0; from < graph.size(); ++from) {
        // Sorted, so that a node of many children (a switch of thousands of cases) is
        // searched for repeats in one pass.
        std::vector<std::int32_t> children = graph[from];
        std::sort(children.begin(), children.end());
        // After the sort the smallest and largest child stand at the ends, so two comparisons
        // cover the whole row. This is also where the -1 that PositionOf gives for a stray pointer
        // is reported.
        if (!children.empty() && (children.front() < 0 || children.back() >= size)) {
            return NodeText(from) + " lists a child outside the list";
        }
        if (std::binary_search(children.begin(), children.end(), static_cast<std::int32_t>(from))) {
            return NodeText(from) + " lists itself";
        }
        // Sorting brings equal children together: {2, 5, 2} becomes {2, 2, 5}, and node 2 is
        // named.
        const auto repeat = std::adjacent_find(children.begin(), children.end());
        if (repeat != children.end()) {
            return NodeText(from) + " lists node " + std::to_string(*repeat) + " twice";
        }
    }
    if (!graph.empty() && !graph.back().empty()) {
        return "the final node, " + NodeText(graph.size() - 1) + ", lists node " +
               std::to_string(graph.back().front());
    }
    return "";
}

// Weakly connected components, by union-find with path halving: no recursion, however
// long the chains.
std::int64_t CountComponents(const Graph& graph) {
    std::vector<std::size_t> parent(graph.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    // Each step hangs a node on its grandparent, which shortens the path for later searches. The
    // loop ends because a parent never has a higher position than its child: joins below put the
    // larger root under the smaller.
    const auto root = [&parent](std::size_t node) {
        while (parent[node] != node) {
            parent[node] = parent[parent[node]];
            node = parent[node];
        }
        return node;
    };
    // Every node starts as its own piece, and an edge that joins two pieces takes one away. Four
    // nodes with edges 0 to 1 and 2 to 3 end at 2.
    auto components = static_cast<std::int64_t>(graph.size());
    for (std::size_t from = 0; from < graph.size(); ++from) {
        for (const std::int32_t child : graph[from]) {
            const std::size_t a = root(from);
            const std::size_t b = root(static_cast<std::size_t>(child));
            if (a != b) {
                parent[std::max(a, b)] = std::min(a, b);
                --components;
            }
        }
    }
    return components;
}

std::string FindValueFault(const Graph& graph, std::int64_t value) {
    std::int64_t edges = 0;
    for (const std::vector<std::int32_t>& children : graph) {
        edges += static_cast<std::int64_t>(children.size());
    }
    const auto nodes = static_cast<std::int64_t>(graph.size());
    // E − N + 2, or, where a graph in pieces takes that below 1, E − N + 2P.
    const std::int64_t connected = edges - nodes + 2;
    // A graph in one piece has at least N − 1 edges, so `connected` below 1 proves there are
    // several pieces, and only then is the count worth its time. Four nodes with two separate
    // edges give 2 − 4 + 2 = 0, so P = 2 is counted and 2 − 4 + 4 = 2 is expected.
    const std::int64_t components = connected >= 1 ? 1 : CountComponents(graph);
    const std::int64_t expected = edges - nodes + 2 * components;
    if (value != expected) {
        return "the value is " + std::to_string(value) + ", not E - N + 2" +
               (connected >= 1 ? "" : "P") + " = " + std::to_string(edges) + " - " +
               std::to_string(nodes) + " + 2 * " + std::to_string(components) + " = " +
               std::to_string(expected);
    }
    if (value < 1) {
        return "the value is " + std::to_string(value) + ", below 1";
    }
    return "";
}

}  // namespace

Graph GraphOf(const NodeList& nodes) {
    Graph graph;
    graph.reserve(nodes.size());
    for (const Node& node : nodes) {
        std::vector<std::int32_t>& children = graph.emplace_back();
        children.reserve(node.children.size());
        for (const Node* child : node.children) {
            children.push_back(PositionOf(nodes, child));
        }
    }
    return graph;
}

std::optional<Graph> ReadDot(std::string_view text) {
    const std::string_view header = "digraph G\n{\n";
    const std::string_view footer = "}\n";
    if (text.size() < header.size() + footer.size() || !text.starts_with(header) ||
        !text.ends_with(footer)) {
        return std::nullopt;
    }
    Graph graph;
    std::string_view body = text.substr(header.size(), text.size() - header.size() - footer.size());
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view line = body.substr(0, end);
        body.remove_prefix(end + 1);
        if (line.empty() || line[0] != '\t') {
            return std::nullopt;
        }
        const std::size_t arrow = line.find(" ->");
        // Without an arrow, `arrow - 1` is still a huge count, which substr cuts to the rest of
        // the line. With one, `arrow` is at least 1 because the tab comes first, so the
        // subtraction cannot wrap.
        const std::optional<std::int32_t> from = ReadNumber(line.substr(1, arrow - 1));
        if (!from.has_value()) {
            return std::nullopt;
        }
        if (arrow == std::string_view::npos) {
            // A node line: the nodes come in list order.
            if (*from != static_cast<std::int32_t>(graph.size())) {
                return std::nullopt;
            }
            graph.emplace_back();
            continue;
        }
        // An edge line stands right after its node's line or that node's other edges.
        const std::optional<std::int32_t> to = ReadNumber(line.substr(arrow + 3));
        // The emptiness test is needed: with no node yet, a source of -1 would equal 0 - 1 and
        // back() would be called on an empty graph. The child's range is not tested, since it may
        // name a node whose line is still to come.
        if (graph.empty() || *from != static_cast<std::int32_t>(graph.size()) - 1 ||
            !to.has_value()) {
            return std::nullopt;
        }
        graph.back().push_back(*to);
    }
    return graph;
}

std::string FindParseFault(const NodeList& nodes) {
    if (nodes.empty()) {
        return "the list has no final node";
    }
    for (std::size_t position = 0; position < nodes.size(); ++position) {
        const Node& node = nodes[position];
        if (!node.children.empty()) {
            return NodeText(position) + " has children before the build";
        }
        if (node.number != 0) {
            return NodeText(position) + " is numbered before the build";
        }
        if (node.level < 0) {
            return NodeText(position) + " is at level " + std::to_string(node.level);
        }
    }
    // The emptiness test at the top makes back() valid here.
    const Node& last = nodes.back();
    if (last.label != "}" || last.level != 0 || !last.word.empty()) {
        return "the last node is \"" + last.label + "\" at level " + std::to_string(last.level) +
               ", not the final \"}\" at level 0";
    }
    return "";
}

std::string FindLinkFault(const NodeList& nodes) {
    const std::string fault = FindNumberFault(nodes);
    return fault.empty() ? FindShapeFault(GraphOf(nodes)) : fault;
}

std::string FindBuildFault(const NodeList& nodes, std::int64_t value) {
    const std::string fault = FindNumberFault(nodes);
    return fault.empty() ? FindGraphFault(GraphOf(nodes), value) : fault;
}

std::string FindGraphFault(const Graph& graph, std::int64_t value) {
    // A broken shape must end the check here: CountComponents would use a child of -1 as an index
    // far outside its array.
    const std::string fault = FindShapeFault(graph);
    return fault.empty() ? FindValueFault(graph, value) : fault;
}

}  // namespace invariants
