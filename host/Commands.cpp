// The analysis run, free of any host: text in, value out, files written.
#include "host/Commands.h"

#include <algorithm>
#include <string>

#include "analysis/Node.h"
#include "analysis/Parser.h"
#include "graph/GraphBuilder.h"
#include "host/WalkStack.h"
#include "output/FileGenerator.h"
#include "output/GraphPreparator.h"
#include "platform/Shell.h"
#include "platform/Stack.h"

namespace {

// Releases the node list on every way out of the run, an exception included.
struct NodeListRelease {
    NodeListRelease() = default;
    NodeListRelease(const NodeListRelease&) = delete;
    NodeListRelease& operator=(const NodeListRelease&) = delete;
    ~NodeListRelease() { ReleaseNodeList(); }
};

}  // namespace

void RunAnalysis(const char* sourceText, std::int32_t length,
                 const std::function<void(std::int32_t)>& showValue) {
    const NodeListRelease release;
    CParser parser;
    const std::string text(sourceText, static_cast<std::size_t>(std::max(length, 0)));
    const std::size_t stack = WalkStackFor(text);
    platform::RunWithStack(stack, [&] { parser.Parse(text, length); });

    CGraphPreparator dumps;
    dumps.DumpNodes("c:\\nodes.txt");

    CGraphBuilder builder;
    platform::RunWithStack(stack, [&] { builder.Build(); });
    const std::int32_t value = builder.GetComplexity();

    dumps.DumpTree("c:\\tree.txt");

    const std::string dotFile = "\\.\\output.dot";
    CFileGenerator generator(dotFile);
    generator.Generate();

    const std::string parameters = "-Tpng " + dotFile + " -o graph.png";
    if (platform::ShellExecute(nullptr, "open", "dot.exe", parameters.c_str(), "C:\\",
                               platform::SW_HIDE) == 0) {
        platform::GetLastError();
    }

    showValue(value);
    builder.ReleaseNodes();
}
