// The analysis run: one function's text in, its complexity value out, and the files
// nodes.txt, tree.txt, output.dot and (through the renderer) graph.png left behind; when
// asked for, the labelled graph flow.dot and its pictures flow.svg and flow.png too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The size of a run's flow graph, which tells how long the renderer may take.
struct GraphShape {
    std::int32_t nodes = 0;
    std::int32_t depth = 0;  // the deepest nesting of the function's blocks
};

// The labelled flow graph: flow.dot, and the pictures the renderer draws from it.
struct LabelledSettings {
    bool wanted = false;         // flow.dot and flow.svg
    bool png = false;            // flow.png as well
    std::string functionName;    // for the title; empty when not known
    std::int32_t firstLine = 1;  // the file's line of the text's first line
};

// What a front end may ask of a run beyond the add-in's defaults.
struct AnalysisSettings {
    // nodes.txt and tree.txt; without them, those left by an earlier run are removed.
    bool writeDumps = true;
    // Told the exact size of the files before they are written, when they may take more
    // than `beforeWritingOver` bytes (the sizes are then counted, which costs a pass).
    std::function<void(std::uint64_t bytes)> beforeWriting;
    std::uint64_t beforeWritingOver = 0;
    // Called once the files are in place, before the renderer is started.
    std::function<void(const GraphShape& shape)> filesInPlace;
    // Put before the renderer's own parameters ("-Gnslimit=10"); empty by default.
    std::string rendererOptions;
    // Without `wanted`, flow.dot, flow.svg and flow.png of an earlier run are removed.
    LabelledSettings labelled;
    // Called after each attempt to start the renderer, with the DOT file it was to draw
    // ("output.dot", then "flow.dot"), so that LastShellLaunch can be asked about it.
    std::function<void(const std::string& dotFile)> rendererStarted;
};

// Runs the whole analysis of `sourceText` (`length` bytes, at least 1):
// parse, node dump, flow graph and value, tree dump, DOT file, renderer start.
// Then calls `showValue` once with the value and returns after it has returned.
// The renderer is started, not waited for. The node list is released before this
// returns, on every path.
//
// The files are written under temporary names and put in place together, replacing
// those of an earlier run, and graph.png of an earlier run is removed then. Returns why
// the run did not get that far ("cannot write '/out/tree.txt': No space left on device",
// "out of memory"), or nothing; on a failure the value is not shown, no renderer is
// started, and every file is left as it was.
std::string RunAnalysis(const char* sourceText, std::int32_t length,
                        const std::function<void(std::int32_t)>& showValue,
                        const AnalysisSettings& settings);
// With the default settings, for a caller that only shows a value: when the run fails,
// showValue is not called and the reason is dropped; callers that can tell it use the
// form above.
void RunAnalysis(const char* sourceText, std::int32_t length,
                 const std::function<void(std::int32_t)>& showValue);
