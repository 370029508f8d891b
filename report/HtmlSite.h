// The html report: a folder holding index.html, one page per function under pages/, and
// the shared style and scripts. The pages are drawn and written by the report's workers,
// the index by the calling thread once every file is in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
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

    // On a worker: the pages of the `index`th file's listed functions, pictures drawn;
    // their graphs and texts are dropped then. Nothing once the site has failed.
    void WritePages(std::size_t index, FileReport& file);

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
    struct Planned;
    // How a page's picture is made.
    enum class Way : std::uint8_t { kDraw, kQuickly, kNone };

    // The way for `graph`, with what its page says of it.
    Way Plan(const FunctionGraph& graph, PagePicture& picture) const;
    // Draws the graphs of `pages`, a batch to each call of the drawer.
    void Draw(FileReport& file, std::vector<Planned>& pages, bool fastLayout) const;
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
};

}  // namespace report
