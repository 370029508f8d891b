#include "output/LabelledGraph.h"

namespace {

std::string Lines(const Node& node, std::int32_t offset) {
    if (node.firstLine == 0) {
        return "";
    }
    const std::int32_t first = node.firstLine + offset;
    const std::int32_t last = node.lastLine + offset;
    return first == last ? "line " + std::to_string(first)
                         : "lines " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

std::string LabelledDot(const NodeList& nodes, const LabelledGraphInfo& info) {
    const std::int32_t offset = info.firstLine - 1;
    std::string dot = "digraph flow {\n";
    for (const Node& node : nodes) {
        const std::string name = "n" + std::to_string(node.number);
        const std::string lines = Lines(node, offset);
        dot += "\t" + name + " [id=\"node" + std::to_string(node.number) + "\", label=\"" +
               std::to_string(node.number) + "\"";
        if (!lines.empty()) {
            dot += ", tooltip=\"" + lines + "\", URL=\"#L" +
                   std::to_string(node.firstLine + offset) + "\"";
        }
        dot += "];\n";
        for (const Node* child : node.children) {
            dot += "\t" + name + " -> n" + std::to_string(child->number) + ";\n";
        }
    }
    return dot + "}\n";
}
