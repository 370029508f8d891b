/*
 * Takes a file from raw bytes to a finished report in steps that must run in order: text is loaded
 * and checked, the scanner lists its functions, each is then figured by index, and the result is
 * moved out. Three parallel vectors carry the state between the steps: the reported functions,
 * their spans in the text and their failures share one index. Problems travel as strings in the
 * report instead of as exceptions, and ReportText runs the whole sequence for text already in
 * memory.
 */
#include "report/FileReport.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

#include "output/LabelledGraph.h"
#include "platform/ReadToEnd.h"
#include "report/TextEscape.h"

namespace report {
namespace {

std::uint32_t LineAt(std::string_view text, std::size_t offset) {
    return static_cast<std::uint32_t>(
               std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n')) +
           1;
}

// Why `text` is no C or C++ text, or empty.
std::string TextProblem(std::string_view text) {
    // Needs its own test, since a NUL byte is valid UTF-8.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return "holds a NUL byte on line " + std::to_string(LineAt(text, nul)) +
               ": not a text file";
    }
    if (const std::size_t bad = FirstNonUtf8(text); bad < text.size()) {
        return "is not UTF-8 text (line " + std::to_string(LineAt(text, bad)) + ")";
    }
    return "";
}

// Reads all of `path`; false with `problem` set when it cannot.
bool ReadWhole(const std::string& path, std::string& bytes, std::string& problem) {
    if (const int error = platform::ReadFileToEnd(path, bytes, kLargestFile); error != 0) {
        problem = std::strerror(error);
        return false;
    }
    if (bytes.size() > kLargestFile) {
        // The shift turns bytes into MiB: 67108864 >> 20 is 64. A file of exactly that size still
        // passes.
        problem = "larger than " + std::to_string(kLargestFile >> 20U) +
                  " MiB, the most that is read of one file";
        return false;
    }
    return true;
}

// What a page needs of a built graph: the labelled DOT text and each node's file lines.
// `lines` is the function's text, which the node lines count in.
FunctionGraph GraphOf(const NodeList& nodes, const FoundFunction& function, std::int32_t value,
                      std::string_view lines) {
    FunctionGraph graph;
    const auto firstLine = static_cast<std::int32_t>(function.start);
    const LabelledGraphInfo info{function.name, value, firstLine, lines};
    graph.dot = LabelledDot(nodes, info);
    graph.nodes.reserve(nodes.size());
    const std::int32_t offset = firstLine - 1;
    for (const Node& node : nodes) {
        const bool known = node.firstLine != 0;
        graph.nodes.push_back(
            {node.number, known ? node.firstLine + offset : 0, known ? node.lastLine + offset : 0});
        graph.depth = std::max(graph.depth, node.level);
    }
    return graph;
}

}  // namespace

CScannedFile::CScannedFile(std::string path, std::string text, bool keepGraphs)
    : m_text(std::move(text)), m_keepGraphs(keepGraphs) {
    m_report.path = std::move(path);
    // Checks the member, because `text` has already been moved from.
    m_report.problem = TextProblem(m_text);
    if (!m_report.problem.empty()) {
        return;
    }
    ScanResult scan = ScanFunctions(m_text);
    if (!scan.problem.empty()) {
        m_report.problem = std::move(scan.problem);
        return;
    }
    m_report.functions.reserve(scan.functions.size());
    m_lines.reserve(scan.functions.size());
    for (FoundFunction& function : scan.functions) {
        m_lines.push_back({function.textBegin, function.textEnd - function.textBegin});
        m_report.functions.push_back({std::move(function), 0, {}, {}});
    }
    // Sized before any figuring, so that calls on several threads each write their own element and
    // the vector never grows under them.
    m_failures.resize(m_lines.size());
}

CScannedFile CScannedFile::Read(const std::string& path, bool keepGraphs) {
    CScannedFile failed;
    try {
        // Copied inside the try, as the copy itself can run out of memory.
        failed.m_report.path = path;
        std::string bytes;
        std::string problem;
        if (!ReadWhole(path, bytes, problem)) {
            failed.m_report.problem = "cannot read: " + problem;
            return failed;
        }
        return {path, std::move(bytes), keepGraphs};
    } catch (const std::bad_alloc&) {
        failed.m_report.problem = "out of memory";
    } catch (const std::exception& exception) {
        failed.m_report.problem = exception.what();
    }
    return failed;
}

std::size_t CScannedFile::FunctionBytes() const {
    std::size_t bytes = 0;
    for (const Span& lines : m_lines) {
        bytes += lines.size;
    }
    return bytes;
}

void CScannedFile::Figure(std::size_t index, const Thresholds& thresholds,
                          const StackRunner& runWithStack, CFunctionAnalysis& analysis) {
    ReportedFunction& reported = m_report.functions[index];
    FoundFunction& function = reported.function;
    const std::string_view lines =
        std::string_view(m_text).substr(m_lines[index].offset, m_lines[index].size);
    try {
        BuiltGraphSink keep;
        if (m_keepGraphs) {
            keep = [&](const NodeList& nodes, std::int32_t value) {
                reported.graph = GraphOf(nodes, function, value, lines);
            };
            // A copy, since the report outlives m_text, which `lines` points into.
            reported.text = lines;
        }
        // Must come before Past, which reads the ccm stored here along with the scanner's figures.
        function.figures[Index(Metric::kCcm)] = analysis.Value(lines, runWithStack, keep);
        reported.past = thresholds.Past(function.figures, function.ignored);
    } catch (const std::bad_alloc&) {
        m_failures[index] = "out of memory";
    } catch (const std::exception& exception) {
        // A walk that could not get the stack it needs, say.
        m_failures[index] = exception.what();
    }
}

FileReport CScannedFile::TakeReport() {
    // Picks the lowest index, not the earliest failure in time, so the problem reported doesn't
    // depend on how threads were scheduled.
    const auto failed = std::find_if(m_failures.begin(), m_failures.end(),
                                     [](const std::string& failure) { return !failure.empty(); });
    if (failed != m_failures.end()) {
        return {std::move(m_report.path), {}, std::move(*failed), std::nullopt};
    }
    return std::move(m_report);
}

FileReport ReportText(std::string path, std::string_view text, const Thresholds& thresholds,
                      const StackRunner& runWithStack, bool keepGraphs) {
    CScannedFile file(std::move(path), std::string(text), keepGraphs);
    CFunctionAnalysis analysis;
    // Runs zero times when the text had a problem, which TakeReport then hands on.
    for (std::size_t index = 0; index < file.Functions(); ++index) {
        file.Figure(index, thresholds, runWithStack, analysis);
    }
    return file.TakeReport();
}

}  // namespace report
