#include "fuzz/Invariants.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace fuzz {
namespace {

// The position of `child` in `nodes`, compared as addresses so that a pointer outside the
// list is caught rather than subtracted.
std::optional<std::int32_t> PositionOf(const NodeList& nodes, const Node* child) {
    const auto begin = reinterpret_cast<std::uintptr_t>(nodes.data());
    const auto address = reinterpret_cast<std::uintptr_t>(child);
    if (address < begin || address >= begin + nodes.size() * sizeof(Node) ||
        (address - begin) % sizeof(Node) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>((address - begin) / sizeof(Node));
}

// A whole-text decimal number, nothing before or after it.
std::optional<std::int32_t> ReadNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void CheckShape(const Graph& graph) {
    const auto size = static_cast<std::int32_t>(graph.size());
    for (std::size_t from = 0; from < graph.size(); ++from) {
        const std::vector<std::int32_t>& children = graph[from];
        for (std::size_t i = 0; i < children.size(); ++i) {
            Require(children[i] >= 0 && children[i] < size);
            Require(static_cast<std::size_t>(children[i]) != from);
            Require(std::find(children.begin(), children.begin() + static_cast<std::ptrdiff_t>(i),
                              children[i]) == children.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Weakly connected components, by a walk over the edges taken both ways. Counted here
// apart from the builder's own count, with a stack of its own: graphs run to 100,000 nodes.
std::int64_t CountComponents(const Graph& graph) {
    std::vector<std::vector<std::int32_t>> neighbours(graph.size());
    for (std::size_t from = 0; from < graph.size(); ++from) {
        for (const std::int32_t to : graph[from]) {
            neighbours[from].push_back(to);
            neighbours[static_cast<std::size_t>(to)].push_back(static_cast<std::int32_t>(from));
        }
    }
    std::vector<bool> seen(graph.size(), false);
    std::vector<std::size_t> pending;
    std::int64_t components = 0;
    for (std::size_t start = 0; start < graph.size(); ++start) {
        if (seen[start]) {
            continue;
        }
        ++components;
        seen[start] = true;
        pending.push_back(start);
        while (!pending.empty()) {
            const std::size_t node = pending.back();
            pending.pop_back();
            for (const std::int32_t next : neighbours[node]) {
                const auto position = static_cast<std::size_t>(next);
                if (!seen[position]) {
                    seen[position] = true;
                    pending.push_back(position);
                }
            }
        }
    }
    return components;
}

}  // namespace

void CheckParsedList(const NodeList& nodes) {
    Require(!nodes.empty());
    for (const Node& node : nodes) {
        Require(node.children.empty());
        Require(node.number == 0);
    }
    Require(nodes.back().label == "}");
    Require(nodes.back().level == 0);
}

Graph CheckLinkedList(const NodeList& nodes) {
    Graph graph;
    for (std::size_t position = 0; position < nodes.size(); ++position) {
        const Node& node = nodes[position];
        Require(node.number == static_cast<std::int32_t>(position));
        std::vector<std::int32_t>& children = graph.emplace_back();
        for (const Node* child : node.children) {
            const std::optional<std::int32_t> childPosition = PositionOf(nodes, child);
            Require(childPosition.has_value());
            children.push_back(*childPosition);
        }
    }
    CheckShape(graph);
    return graph;
}

Graph ReadDot(const std::string& text) {
    const std::string_view header = "digraph G\n{\n";
    const std::string_view footer = "}\n";
    Require(text.size() >= header.size() + footer.size());
    Require(text.compare(0, header.size(), header) == 0);
    Require(text.compare(text.size() - footer.size(), footer.size(), footer) == 0);

    Graph graph;
    std::string_view body(text);
    body = body.substr(header.size(), body.size() - header.size() - footer.size());
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        Require(end != std::string_view::npos);
        const std::string_view line = body.substr(0, end);
        body.remove_prefix(end + 1);

        Require(!line.empty() && line[0] == '\t');
        const std::size_t arrow = line.find(" ->");
        const std::optional<std::int32_t> from = ReadNumber(line.substr(1, arrow - 1));
        Require(from.has_value());
        if (arrow == std::string_view::npos) {
            Require(*from == static_cast<std::int32_t>(graph.size()));
            graph.emplace_back();
            continue;
        }
        Require(!graph.empty() && *from == static_cast<std::int32_t>(graph.size()) - 1);
        const std::optional<std::int32_t> to = ReadNumber(line.substr(arrow + 3));
        Require(to.has_value());
        graph.back().push_back(*to);
    }
    CheckShape(graph);
    return graph;
}

std::int64_t ComplexityOf(const Graph& graph) {
    std::int64_t edges = 0;
    for (const std::vector<std::int32_t>& children : graph) {
        edges += static_cast<std::int64_t>(children.size());
    }
    const std::int64_t components = std::max<std::int64_t>(CountComponents(graph), 1);
    const std::int64_t value = edges - static_cast<std::int64_t>(graph.size()) + 2 * components;
    Require(value >= 1);
    return value;
}

std::size_t CountDumpLines(const std::string& dump, std::string_view key) {
    // Found with the library's search, which runs uninstrumented: dumps of a hundred
    // megabytes are searched several times per input.
    std::size_t count = 0;
    for (std::size_t found = dump.find(key); found != std::string::npos;
         found = dump.find(key, found + 1)) {
        std::size_t start = found;
        while (start > 0 && dump[start - 1] == '\t') {
            --start;
        }
        while (start > 0 && dump[start - 1] >= '0' && dump[start - 1] <= '9') {
            --start;
        }
        if (start > 0 && dump[start - 1] == '-') {
            --start;
        }
        if (start == 0 || dump[start - 1] == '\n') {
            ++count;
        }
    }
    return count;
}

}  // namespace fuzz
