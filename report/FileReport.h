// One file of the report: read, checked, its functions found and given their figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/FunctionScanner.h"
#include "report/FunctionValue.h"
#include "report/Thresholds.h"

namespace report {

// The lines of the file that one node of a flow graph stands for; 0 where not known.
struct NodeLines {
    std::int32_t node = 0;  // its number: the picture's "node<k>"
    std::int32_t first = 0;
    std::int32_t last = 0;
};

// A function's flow graph as a page shows it; kept only when asked for.
struct FunctionGraph {
    std::string dot;  // the labelled DOT text, its links naming the file's lines
    std::vector<NodeLines> nodes;
    std::int32_t depth = 0;  // the deepest nesting of its blocks, which slows dot most
};

struct ReportedFunction {
    FoundFunction function;  // its figures include ccm
    MetricSet past = 0;      // the metrics above their threshold, ignored ones left out
    // Empty unless graphs were asked for: its flow graph, and its lines as the file has them.
    FunctionGraph graph;
    std::string text;
};

struct FileReport {
    std::string path;
    std::vector<ReportedFunction> functions;
    // Why the file was skipped ("holds NUL bytes: not a text file"); its functions are
    // then not reported.
    std::string problem;
    // Its part of a report written to a stream, when its worker composed it.
    std::optional<std::string> composed;
};

// Files larger than this are skipped: no source file is, and reading one whole would
// bound the report's memory by it.
constexpr std::uint64_t kLargestFile = std::uint64_t{64} * 1024 * 1024;

// A file's text checked and its functions found, still without the analysis's figures:
// Figure gives them function by function, on any threads and several at once, each thread
// with its own analysis. With `keepGraphs`, each function keeps its graph and its text.
class CScannedFile {
public:
    // Checks and scans `text`; a problem found leaves no functions to figure.
    CScannedFile(std::string path, std::string text, bool keepGraphs);
    // Reads and scans the file at `path`; one that cannot be read, or whose scan runs out
    // of memory, is given the problem and no functions.
    static CScannedFile Read(const std::string& path, bool keepGraphs);

    std::size_t Functions() const { return m_report.functions.size(); }
    // The bytes of all the functions' lines: the work that figuring them takes.
    std::size_t FunctionBytes() const;
    // Gives the function at `index` its ccm, the metrics past `thresholds` and, kept, its
    // graph, by the calling thread's `analysis`; call once for each. What the analysis
    // throws is kept for TakeReport.
    void Figure(std::size_t index, const Thresholds& thresholds, const StackRunner& runWithStack,
                CFunctionAnalysis& analysis);
    // The report, once every function is figured; no functions and the first one's
    // failure as the problem when any failed.
    FileReport TakeReport();

private:
    CScannedFile() = default;

    std::string m_text;
    bool m_keepGraphs = false;
    FileReport m_report;
    // Where each function's lines lie in m_text: offsets, which moving the text keeps.
    struct Span {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    std::vector<Span> m_lines;
    std::vector<std::string> m_failures;  // what figuring each function threw, or empty
};

// The functions of `text` with all their figures, one after the other on the calling
// thread; `problem` is set when it cannot be scanned or is not text.
FileReport ReportText(std::string path, std::string_view text, const Thresholds& thresholds,
                      const StackRunner& runWithStack, bool keepGraphs = false);

}  // namespace report
