// The analysis run, free of any host: text in, value out, files written.
#include "host/Commands.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "analysis/Node.h"
#include "analysis/Parser.h"
#include "graph/GraphBuilder.h"
#include "host/WalkStack.h"
#include "output/FileGenerator.h"
#include "output/GraphPreparator.h"
#include "output/LabelledGraph.h"
#include "platform/OutputFiles.h"
#include "platform/Shell.h"
#include "platform/Stack.h"

namespace {

const char* const kNodeDump = "c:\\nodes.txt";
const char* const kTreeDump = "c:\\tree.txt";
const char* const kPicture = "C:\\graph.png";
const char* const kLabelledDot = "c:\\flow.dot";
const char* const kLabelledSvg = "C:\\flow.svg";
const char* const kLabelledPng = "C:\\flow.png";

GraphShape ShapeOf(const NodeList& nodes) {
    GraphShape shape;
    shape.nodes = static_cast<std::int32_t>(nodes.size());
    for (const Node& node : nodes) {
        shape.depth = std::max(shape.depth, node.level);
    }
    return shape;
}

// Starts the renderer on `dotFile`, drawing in `format` into what `outputs` names
// ("-o graph.png"), and tells the front end that it did.
void StartRenderer(const std::string& format, const std::string& dotFile,
                   const std::string& outputs, const AnalysisSettings& settings) {
    const std::string options =
        settings.rendererOptions.empty() ? "" : settings.rendererOptions + " ";
    const std::string parameters =
        "-T" + format + " " + options + "\\.\\" + dotFile + " " + outputs;
    if (platform::ShellExecute(nullptr, "open", "dot.exe", parameters.c_str(), "C:\\",
                               platform::SW_HIDE) == 0) {
        // The front end tells the user why the picture was not drawn (LastShellLaunch);
        // the value stands without it.
        platform::GetLastError();
    }
    if (settings.rendererStarted) {
        settings.rendererStarted(dotFile);
    }
}

void WriteLabelledDot(const std::string& text) {
    std::unique_ptr<platform::COutputFile> file = platform::OpenOutputFile(kLabelledDot);
    if (!file) {
        return;
    }
    file->Stream() << text;
    platform::CloseOutputFile(std::move(file));
}

std::string Run(const char* sourceText, std::int32_t length,
                const std::function<void(std::int32_t)>& showValue,
                const AnalysisSettings& settings) {
    const NodeListRelease release;
    platform::COutputFiles files;
    std::optional<CParser> parser(std::in_place);
    // The caller's text outlives the run: it is read where it lies.
    const std::string_view text(sourceText, static_cast<std::size_t>(std::max(length, 0)));
    // One stack for both walks: the build's recursion runs over the pages the parse's touched.
    platform::CWalkStack stack(WalkStackFor(text));
    stack.Run([&] { parser->Parse(text, length); });
    // Its line list goes with it, before the graph is built: a long function's lines take
    // as much memory as its nodes.
    parser.reset();

    // The node dump shows the list before the build changes it, so it is written now. The
    // space for all files is checked once the build has made their sizes known.
    CGraphPreparator dumps;
    const std::uint64_t nodesSize = settings.writeDumps ? dumps.DumpNodes(kNodeDump) : 0;

    CGraphBuilder builder;
    stack.Run([&] { builder.Build(); });
    const std::int32_t value = builder.GetComplexity();

    const std::string dotFile = "\\.\\output.dot";
    CFileGenerator generator(dotFile);
    const LabelledSettings& labelled = settings.labelled;
    const std::string labelledDot =
        labelled.wanted
            ? LabelledDot(*GetNodeList(),
                          LabelledGraphInfo{labelled.functionName, value, labelled.firstLine, text})
            : std::string();
    const auto plan = [&](std::uint64_t treeSize, std::uint64_t dotSize) {
        std::vector<platform::PlannedFile> planned{{dotFile, dotSize}};
        if (labelled.wanted) {
            planned.push_back({kLabelledDot, labelledDot.size()});
        }
        if (settings.writeDumps) {
            planned.push_back({kNodeDump, nodesSize});
            planned.push_back({kTreeDump, treeSize});
        }
        return planned;
    };
    // The files' room, each number counted at its longest, costs less to find than their
    // sizes and mostly settles the check of space; the sizes are counted where it does not,
    // and where the front end is to be told them.
    const std::uint64_t treeRoom = settings.writeDumps ? dumps.TreeRoom() : 0;
    const std::uint64_t dotRoom = generator.Room();
    const std::uint64_t room = nodesSize + treeRoom + dotRoom + labelledDot.size();
    const bool toBeTold = settings.beforeWriting && room > settings.beforeWritingOver;
    if (toBeTold || !files.HasSpace(plan(treeRoom, dotRoom))) {
        const std::uint64_t treeSize = settings.writeDumps ? dumps.TreeSize() : 0;
        const std::uint64_t dotSize = generator.Size();
        if (toBeTold) {
            settings.beforeWriting(nodesSize + treeSize + dotSize + labelledDot.size());
        }
        if (!files.CheckSpace(plan(treeSize, dotSize))) {
            return files.Failure();
        }
    }
    if (files.Failed()) {
        return files.Failure();
    }

    if (settings.writeDumps) {
        dumps.DumpTree(kTreeDump);
    } else {
        files.RemoveOnCommit(kNodeDump);
        files.RemoveOnCommit(kTreeDump);
    }
    generator.Generate();
    if (labelled.wanted) {
        WriteLabelledDot(labelledDot);
    } else {
        files.RemoveOnCommit(kLabelledDot);
    }
    // The pictures in C:\ are this run's or none.
    files.RemoveOnCommit(kPicture);
    files.RemoveOnCommit(kLabelledSvg);
    files.RemoveOnCommit(kLabelledPng);
    if (!files.Commit()) {
        return files.Failure();
    }
    if (settings.filesInPlace) {
        settings.filesInPlace(ShapeOf(*GetNodeList()));
    }

    StartRenderer("png", "output.dot", "-o graph.png", settings);
    if (labelled.wanted) {
        // One renderer for both pictures: the layout is made once.
        StartRenderer("svg", "flow.dot",
                      labelled.png ? "-o flow.svg -Tpng -o flow.png" : "-o flow.svg", settings);
    }

    showValue(value);
    builder.ReleaseNodes();
    return "";
}

}  // namespace

std::string RunAnalysis(const char* sourceText, std::int32_t length,
                        const std::function<void(std::int32_t)>& showValue,
                        const AnalysisSettings& settings) {
    try {
        return Run(sourceText, length, showValue, settings);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& exception) {
        return exception.what();
    }
}

void RunAnalysis(const char* sourceText, std::int32_t length,
                 const std::function<void(std::int32_t)>& showValue) {
    RunAnalysis(sourceText, length, showValue, AnalysisSettings{});
}
