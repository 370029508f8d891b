#include "output/LabelledGraph.h"

#include <vector>

#include "output/DotText.h"
#include "output/SourceLines.h"

namespace {

// Characters of one text line in a node, and the lines of a block shown before the rest
// is left out: the picture is read beside the source, not instead of it.
constexpr std::size_t kLineWidth = 48;
constexpr std::size_t kBlockLines = 6;
// Okabe and Ito's blue and vermilion, which stay apart in every common colour blindness;
// the line styles differ too, for a print without colour.
constexpr std::string_view kTrueEdge =
    "label=\"true\", color=\"#0072B2\", fontcolor=\"#0072B2\", style=bold";
constexpr std::string_view kFalseEdge =
    "label=\"false\", color=\"#D55E00\", fontcolor=\"#D55E00\", style=dotted, penwidth=2";
constexpr std::string_view kBackEdge = "style=dashed";

enum class Kind { kHeader, kBlock, kDoPart, kExit };

Kind KindOf(const Node& node, bool last) {
    if (last && node.level == 0 && node.label == "}") {
        return Kind::kExit;
    }
    if (node.word == "if" || node.word == "while" || node.word == "switch") {
        return Kind::kHeader;
    }
    // A do loop's closing line is the only other node that keeps its text.
    if (node.word == "do" || (node.word.empty() && node.label != "{...}")) {
        return Kind::kDoPart;
    }
    return Kind::kBlock;
}

std::string_view ShapeOf(Kind kind) {
    switch (kind) {
        case Kind::kHeader:
            return "shape=diamond";
        case Kind::kDoPart:
            return "shape=box, style=rounded";
        case Kind::kExit:
            return "shape=doublecircle";
        case Kind::kBlock:
            break;
    }
    return "shape=box";
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One line of text, ready for a DOT string.
std::string LabelLine(std::string_view bytes) {
    return DotEscaped(Shortened(TrimBlanks(ValidUtf8(bytes)), kLineWidth));
}

std::string Lines(const Node& node, std::int32_t offset) {
    if (node.firstLine == 0) {
        return "";
    }
    const std::int32_t first = node.firstLine + offset;
    const std::int32_t last = node.lastLine + offset;
    return first == last ? "line " + std::to_string(first)
                         : "lines " + std::to_string(first) + "-" + std::to_string(last);
}

// The block's lines of the text, left-aligned, without those holding a brace alone.
std::string BlockText(const Node& node, const CSourceLines& source) {
    std::vector<std::string_view> shown;
    // One line past those shown tells that there are more; a block can run to thousands.
    for (std::int32_t line = node.firstLine;
         line <= node.lastLine && line > 0 && shown.size() <= kBlockLines; ++line) {
        const std::string_view text = source.Line(line);
        if (!text.empty() && text != "{" && text != "}") {
            shown.push_back(text);
        }
    }
    if (shown.empty()) {
        return node.firstLine > 0 && !source.Line(node.firstLine).empty() ? "{ }\\n" : "{...}\\n";
    }
    const bool cut = shown.size() > kBlockLines;
    if (cut) {
        shown.resize(kBlockLines - 1);
    }
    std::string text;
    for (const std::string_view line : shown) {
        text += LabelLine(line) + "\\l";
    }
    return cut ? text + "\xE2\x80\xA6\\l" : text;
}

std::string NodeLabel(const Node& node, Kind kind, const CSourceLines& source,
                      const std::string& lines) {
    const std::string caption = lines.empty() ? "" : lines + "\\n";
    switch (kind) {
        case Kind::kExit:
            return "exit\\n" + caption;
        case Kind::kHeader:
        case Kind::kDoPart:
            if (node.label != "{...}") {
                return LabelLine(node.label) + "\\n" + caption;
            }
            break;
        case Kind::kBlock:
            break;
    }
    return BlockText(node, source) + caption;
}

std::string EdgeAttributes(const Node& from, const Node& to, const CSourceLines& source) {
    if (to.number < from.number) {
        return std::string(kBackEdge);
    }
    if (from.word == "if") {
        // The builder's first edge out of an if enters its then-branch, the next node.
        return std::string(to.number == from.number + 1 ? kTrueEdge : kFalseEdge);
    }
    if (from.word == "switch") {
        const std::string labels = source.CaseLabels(to.firstLine, from.firstLine);
        if (!labels.empty()) {
            return "label=\"" + LabelLine(labels) + "\"";
        }
    }
    return "";
}

std::string Title(const LabelledGraphInfo& info) {
    const std::string value = "cyclomatic complexity " + std::to_string(info.value);
    return info.functionName.empty() ? value : LabelLine(info.functionName) + "\\n" + value;
}

}  // namespace

std::string LabelledDot(const NodeList& nodes, const LabelledGraphInfo& info) {
    const std::int32_t offset = info.firstLine - 1;
    const CSourceLines source(info.text);
    std::string dot = "digraph flow {\n";
    dot += "\tgraph [label=\"" + Title(info) +
           "\", labelloc=t, fontname=\"Helvetica\", fontsize=14];\n"
           "\tnode [fontname=\"Helvetica\", fontsize=10];\n"
           "\tedge [fontname=\"Helvetica\", fontsize=9];\n";
    for (const Node& node : nodes) {
        const Kind kind = KindOf(node, &node == &nodes.back());
        const std::string name = "n" + std::to_string(node.number);
        const std::string lines = Lines(node, offset);
        dot += "\t" + name + " [id=\"node" + std::to_string(node.number) + "\", " +
               std::string(ShapeOf(kind)) + ", label=\"" + NodeLabel(node, kind, source, lines) +
               "\"";
        if (!lines.empty()) {
            dot += ", tooltip=\"" + lines + "\", URL=\"#L" +
                   std::to_string(node.firstLine + offset) + "\"";
        }
        dot += "];\n";
        for (const Node* child : node.children) {
            const std::string attributes = EdgeAttributes(node, *child, source);
            dot += "\t" + name + " -> n" + std::to_string(child->number) +
                   (attributes.empty() ? "" : " [" + attributes + "]") + ";\n";
        }
    }
    return dot + "}\n";
}
