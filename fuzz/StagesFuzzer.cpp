// The analysis stage by stage, as RunAnalysis chains them, with every writer on a
// string: parse, node dump, graph and value, tree dump, labelled graph, DOT text, release.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "analysis/Node.h"
#include "analysis/Parser.h"
#include "fuzz/Invariants.h"
#include "graph/GraphBuilder.h"
#include "host/WalkStack.h"
#include "output/DotText.h"
#include "output/FileGenerator.h"
#include "output/GraphPreparator.h"
#include "output/LabelledGraph.h"
#include "platform/Stack.h"
#include "tests/support/GraphInvariants.h"

using fuzz::Require;

namespace {

// The dumps list the children of every node but the function's end.
std::size_t DumpedEdges(const NodeList& nodes) {
    std::size_t edges = 0;
    for (const Node& node : nodes) {
        if (node.label != "}") {
            edges += node.children.size();
        }
    }
    return edges;
}

// The labelled graph's lines that start with a node's name: one per node and per edge.
// Labels hold no line feed, so none of them can start a line.
std::size_t NodeAndEdgeLines(const std::string& dot) {
    std::size_t count = 0;
    for (std::size_t found = dot.find("\n\tn"); found != std::string::npos;
         found = dot.find("\n\tn", found + 1)) {
        const std::size_t digit = found + 3;
        if (digit < dot.size() && dot[digit] >= '0' && dot[digit] <= '9') {
            ++count;
        }
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto length = static_cast<std::int32_t>(size);
    const std::size_t stack = WalkStackFor(text);

    CParser parser;
    platform::RunWithStack(stack, [&] { parser.Parse(text, length); });
    const NodeList& nodes = *GetNodeList();
    fuzz::RequireNoFault(invariants::FindParseFault(nodes));

    CGraphPreparator dumps;
    std::ostringstream nodeDump;
    dumps.WriteNodes(nodeDump);
    Require(fuzz::CountDumpLines(nodeDump.str(), "inelse ") == nodes.size());
    Require(fuzz::CountDumpLines(nodeDump.str(), "child label ") == 0);

    CGraphBuilder builder;
    platform::RunWithStack(stack, [&] { builder.Build(); });
    const std::int32_t value = builder.GetComplexity();
    fuzz::RequireNoFault(invariants::FindBuildFault(nodes, value));
    Require(builder.GetComplexity() == value);
    const invariants::Graph graph = invariants::GraphOf(nodes);

    std::ostringstream treeDump;
    dumps.WriteTree(treeDump);
    Require(fuzz::CountDumpLines(treeDump.str(), "node number ") == nodes.size());
    Require(fuzz::CountDumpLines(treeDump.str(), "child number ") == DumpedEdges(nodes));

    // Every node's lines lie in the text, and the labelled graph is valid UTF-8, whatever
    // the bytes, with an edge line for each edge.
    const auto textLines =
        static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n') + 1);
    std::size_t edges = 0;
    for (const Node& node : nodes) {
        Require(node.firstLine >= 0 && node.firstLine <= node.lastLine &&
                node.lastLine <= textLines);
        edges += node.children.size();
    }
    const std::string labelled = LabelledDot(nodes, LabelledGraphInfo{"", value, 1, text});
    // ValidUtf8 would change the writer's own tabs and line feeds, which are all it writes
    // below U+0020; without them the text must come back as it is.
    std::string printable = labelled;
    std::erase_if(printable, [](char c) { return c == '\t' || c == '\n'; });
    Require(ValidUtf8(printable) == printable);
    Require(NodeAndEdgeLines(labelled) == nodes.size() + edges);

    {
        CFileGenerator generator("c:\\output.dot");
        std::ostringstream dot;
        generator.Write(dot);
        Require(invariants::ReadDot(dot.str()) == graph);
        builder.ReleaseNodes();
    }
    Require(GetNodeList()->empty());
    ReleaseNodeList();
    return 0;
}
