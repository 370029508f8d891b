// The html report: a folder holding index.html, one page per function under pages/, and
// the shared style and scripts. The pages are drawn and written by the report's workers,
// the index by the calling thread once every file is in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "report/FileReport.h"
#include "report/HtmlPages.h"
#include "report/ReportWriter.h"

namespace report {

// The SVG that dot drew of one graph, or why there is none.
struct DrawnGraph {
    std::string svg;
    std::string problem;  // "dot exited with status 1"; empty when drawn
};

// Draws each labelled DOT text of `dots`, with dot's quicker placement when `fastLayout`;
// one result per text, in their order. Called on the workers, several at once.
using GraphDrawer =
    std::function<std::vector<DrawnGraph>(const std::vector<std::string>& dots, bool fastLayout)>;

struct HtmlSettings {
    WriterSettings writer;
    GraphDrawer draw;        // empty when no picture can be drawn
    std::string noPictures;  // why, when `draw` is empty
    // Graphs nested this deep are drawn with the quicker placement, and graphs of this many
    // nodes are left out: dot would take minutes on them.
    std::int32_t fastLayoutDepth = 0;
    std::int32_t largestGraph = 0;
};

class CHtmlSite : public CReportWriter {
public:
    // Writes into `folder`, which exists and is empty.
    CHtmlSite(std::filesystem::path folder, HtmlSettings settings);

    // On a worker: the pages of the `index`th file's listed functions; their graphs and
    // texts move to the site then. Pages without a picture are written at once, the others
    // once the worker holds graphs enough for one call of the drawer, or at FinishWorker:
    // starting dot costs more than drawing a small graph. Nothing once the site has failed.
    void WritePages(std::size_t index, FileReport& file);
    // On a worker whose last file is in: draws and writes the pages it still holds.
    void FinishWorker();

    // The file's rows of the index, in the report's order.
    void File(const FileReport& file) override;
    // index.html and the shared files.
    void End(const ReportSummary& summary) override;

    // Why a file of the site could not be written, or empty.
    std::string Failure() const;
    // "'ns::f' (a.c:12): dot exited with status 1", one for each picture that was not
    // drawn although it was asked for, in the report's order.
    std::vector<std::string> PictureProblems() const;

private:
    // A page about to be written, and its picture once drawn.
    struct Planned {
        std::size_t file = 0;      // the file's place in the report
        std::size_t function = 0;  // its place in the file's functions
        std::string path;          // the file's
        ReportedFunction reported;
        PagePicture picture;
        std::string problem;  // why the picture was not drawn, for standard error
    };
    // The pages of one worker waiting for their graphs to be drawn together.
    struct Batch {
        std::vector<Planned> pages;
        std::size_t nodes = 0;
    };
    // How a page's picture is made; the first two are drawn, each way in batches of its own.
    enum class Way : std::uint8_t { kDraw, kQuickly, kNone };
    using WorkerBatches = std::array<Batch, 2>;

    // The way for `graph`, with what its page says of it.
    Way Plan(const FunctionGraph& graph, PagePicture& picture) const;
    // The calling worker's batches.
    WorkerBatches& BatchesOfThisWorker();
    // Draws the graphs of `batch` in one call of the drawer, writes their pages and empties it.
    void DrawAndWrite(Batch& batch, bool fastLayout);
    void WritePage(const Planned& page);
    void Write(const std::filesystem::path& path, std::string_view text);
    // Keeps the first failure.
    void Fail(const std::string& failure);

    const std::filesystem::path m_folder;
    const HtmlSettings m_settings;
    std::size_t m_nextFile = 0;
    std::string m_rows;
    std::vector<std::string> m_skipped;

    mutable std::mutex m_mutex;  // guards what the workers share below
    std::string m_failure;
    std::map<std::pair<std::size_t, std::size_t>, std::string> m_pictureProblems;
    std::map<std::thread::id, WorkerBatches> m_batches;
};

}  // namespace report
