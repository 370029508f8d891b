/*
 * Writes the report's folder while several workers hand in files. WritePages plans each listed
 * function's picture, writes pages without one at once and gathers the rest in the worker's own
 * batches, which DrawAndWrite sends to the drawer when full and FinishWorker when the worker is
 * done. File and End build the index from members used without a lock, so they belong to one
 * thread. The first failure is kept under the mutex and stops further pages from being drawn or
 * written.
 */
#include "report/HtmlSite.h"

#include <system_error>
#include <thread>

#include "platform/NewFile.h"
#include "report/HtmlPages.h"
#include "report/SiteAssets.h"
#include "report/Writers.h"

namespace report {
namespace {

// dot is started once for graphs of up to this many nodes together, those of several
// files, not once for each graph: starting it costs more than drawing a small graph, and
// dot takes about a second on 2,000 nodes.
constexpr std::size_t kNodesPerDraw = 2000;

}  // namespace

CHtmlSite::CHtmlSite(std::filesystem::path folder, HtmlSettings settings)
    : m_folder(std::move(folder)), m_settings(std::move(settings)) {
    std::error_code error;
    // create_directory also returns false, without an error, when the folder is already there;
    // only a set error counts. The failure is kept, not thrown, so callers must ask Failure().
    if (!std::filesystem::create_directory(m_folder / "pages", error) && error) {
        Fail("cannot create '" + (m_folder / "pages").string() + "': " + error.message());
    }
}

// The order of the tests matters: a graph both too large and deeply nested is left out, not drawn
// quickly. Both limits are inclusive, so the zero default of largestGraph would leave out every
// graph; the settings must set it.
CHtmlSite::Way CHtmlSite::Plan(const FunctionGraph& graph, PagePicture& picture) const {
    const auto nodes = static_cast<std::int32_t>(graph.nodes.size());
    if (!m_settings.draw) {
        picture.note = "No picture: " + m_settings.noPictures + ".";
        return Way::kNone;
    }
    if (nodes >= m_settings.largestGraph) {
        picture.note = "The graph has " + std::to_string(nodes) +
                       " nodes, on which dot takes minutes: it is left out.";
        return Way::kNone;
    }
    if (graph.depth >= m_settings.fastLayoutDepth) {
        picture.note = "Nested " + std::to_string(graph.depth) +
                       " levels deep: drawn with dot's quicker placement (-Gnslimit=10).";
        return Way::kQuickly;
    }
    return Way::kDraw;
}

// The lock covers only the lookup. The batches are then used without it, as no other thread asks
// for this id's entry. DrawAndWrite empties a batch, so a later thread that gets the same id after
// FinishWorker starts with none waiting.
CHtmlSite::WorkerBatches& CHtmlSite::BatchesOfThisWorker() {
    // A map's elements stay where they are as others are added: each worker keeps its own.
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_batches[std::this_thread::get_id()];
}

void CHtmlSite::DrawAndWrite(Batch& batch, bool fastLayout) {
    std::vector<std::string> dots;
    dots.reserve(batch.pages.size());
    for (Planned& page : batch.pages) {
        // Only the DOT text moves out; the node lines stay, since FunctionPage still needs them.
        dots.push_back(std::move(page.reported.graph.dot));
    }
    // A site that failed is not put in place: its remaining pages are not worth drawing.
    if (Failure().empty()) {
        std::vector<DrawnGraph> drawn = m_settings.draw(dots, fastLayout);
        // Gives each page a result even if the drawer returns too few: 3 texts and 2 results leave
        // the third page with this problem instead of an index past the end.
        drawn.resize(dots.size(), {"", "dot gave no picture"});
        for (std::size_t at = 0; at < batch.pages.size(); ++at) {
            Planned& page = batch.pages[at];
            DrawnGraph& graph = drawn[at];
            if (graph.problem.empty()) {
                page.picture.svg = std::move(graph.svg);
            } else {
                // Replaces the note from Plan, which may say that the graph was drawn with the
                // quicker placement.
                page.picture.note = "dot failed to draw the graph: " + graph.problem + ".";
                page.problem = std::move(graph.problem);
            }
            WritePage(page);
        }
    }
    // Also done after a failure, and it resets the node count, without which the next page added
    // would trigger a draw by itself.
    batch = {};
}

void CHtmlSite::WritePage(const Planned& page) {
    Write(m_folder / "pages" / PageName(page.file, page.function),
          FunctionPage(page.path, page.reported, page.picture));
    if (!page.problem.empty()) {
        // Taken only after Write has returned: Write may call Fail, which locks the same mutex,
        // and a std::mutex cannot be locked twice by one thread.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pictureProblems[{page.file, page.function}] =
            "'" + page.reported.function.name + "' (" + page.path + ":" +
            std::to_string(page.reported.function.line) + "): " + page.problem;
    }
}

void CHtmlSite::WritePages(std::size_t index, FileReport& file) {
    WorkerBatches& batches = BatchesOfThisWorker();
    bool folderMade = false;
    for (std::size_t function = 0; function < file.functions.size() && Failure().empty();
         ++function) {
        ReportedFunction& reported = file.functions[function];
        if (!Listed(reported, m_settings.writer)) {
            continue;
        }
        // The folder is made at the first listed function, so a file with none listed gets no
        // empty folder.
        if (!folderMade) {
            const std::filesystem::path folder = m_folder / "pages" / std::to_string(index);
            std::error_code error;
            if (!std::filesystem::create_directory(folder, error) && error) {
                Fail("cannot create '" + folder.string() + "': " + error.message());
            }
            folderMade = true;
        }
        Planned page{index, function, file.path, {}, {}, {}};
        // Plan reads the graph, so it must run before the graph is moved into the page.
        const Way way = Plan(reported.graph, page.picture);
        // The function and its `past` bits are copied, not moved, because File reads them later
        // for the index row.
        page.reported = {reported.function, reported.past, std::move(reported.graph),
                         std::move(reported.text)};
        if (way == Way::kNone) {
            WritePage(page);
            continue;
        }
        // Way's value is the index into the two batches; kNone would be out of range and has been
        // dealt with above.
        Batch& batch = batches[static_cast<std::size_t>(way)];
        batch.nodes += page.reported.graph.nodes.size();
        batch.pages.push_back(std::move(page));
        // Checked after adding, so a call may go over the limit by part of its last graph: 1,990
        // nodes and then 30 more are drawn as 2,020.
        if (batch.nodes >= kNodesPerDraw) {
            DrawAndWrite(batch, way == Way::kQuickly);
        }
    }
    // Functions not listed, or not reached after a failure, still hold their graphs and texts;
    // these are dropped here.
    for (ReportedFunction& reported : file.functions) {
        reported.graph = {};
        reported.text = {};
    }
}

// Must run on the worker itself, as its batches are found by thread id; pages still waiting would
// otherwise never be written.
void CHtmlSite::FinishWorker() {
    WorkerBatches& batches = BatchesOfThisWorker();
    for (const Way way : {Way::kDraw, Way::kQuickly}) {
        Batch& batch = batches[static_cast<std::size_t>(way)];
        if (!batch.pages.empty()) {
            DrawAndWrite(batch, way == Way::kQuickly);
        }
    }
}

void CHtmlSite::File(const FileReport& file) {
    // Counted before the skip test, so a skipped file uses up a number too. Files must come in the
    // order of the `index` given to WritePages, or the rows would link other files' pages.
    const std::size_t index = m_nextFile++;
    if (!file.problem.empty()) {
        m_skipped.push_back(file.path + ": " + file.problem);
        return;
    }
    for (std::size_t function = 0; function < file.functions.size(); ++function) {
        const ReportedFunction& reported = file.functions[function];
        if (Listed(reported, m_settings.writer)) {
            // The number is the place among all functions, as in WritePages: if the second of
            // three is not listed, the links are 0.html and 2.html.
            m_rows += IndexRow(file.path, reported, PageName(index, function));
        }
    }
}

void CHtmlSite::End(const ReportSummary& summary) {
    for (const SiteAsset& asset : kSiteAssets) {
        Write(m_folder / asset.name, asset.text);
    }
    Write(m_folder / "index.html",
          IndexPage(m_rows, summary, m_skipped, m_settings.writer.thresholds));
}

void CHtmlSite::Write(const std::filesystem::path& path, std::string_view text) {
    if (const std::string problem = platform::WriteNewFile(path, text); !problem.empty()) {
        Fail("cannot write '" + path.string() + "': " + problem);
    }
}

void CHtmlSite::Fail(const std::string& failure) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Later failures often follow from the first: when a file's folder cannot be made, writing a
    // page into it fails as well.
    if (m_failure.empty()) {
        m_failure = failure;
    }
}

std::string CHtmlSite::Failure() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure;
}

std::vector<std::string> CHtmlSite::PictureProblems() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> problems;
    // The map is sorted by file and then function number, so the order does not depend on which
    // worker finished first.
    for (const auto& entry : m_pictureProblems) {
        problems.push_back(entry.second);
    }
    return problems;
}

}  // namespace report
