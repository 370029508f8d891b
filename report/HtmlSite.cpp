#include "report/HtmlSite.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "report/HtmlPages.h"
#include "report/SiteAssets.h"
#include "report/Writers.h"

namespace report {
namespace {

// dot is started once for graphs of up to this many nodes together, not once for each
// graph: starting it costs more than drawing a small graph, and dot takes about a second
// on 2,000 nodes.
constexpr std::size_t kNodesPerDraw = 2000;

}  // namespace

// A page about to be written, and its picture once drawn.
struct CHtmlSite::Planned {
    std::size_t function = 0;  // its place in the file's functions
    PagePicture picture;
    std::string problem;  // why the picture was not drawn, for standard error
};

CHtmlSite::CHtmlSite(std::filesystem::path folder, HtmlSettings settings)
    : m_folder(std::move(folder)), m_settings(std::move(settings)) {
    std::error_code error;
    if (!std::filesystem::create_directory(m_folder / "pages", error) && error) {
        Fail("cannot create '" + (m_folder / "pages").string() + "': " + error.message());
    }
}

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

void CHtmlSite::Draw(FileReport& file, std::vector<Planned>& pages, bool fastLayout) const {
    for (std::size_t first = 0, last = 0; first < pages.size(); first = last) {
        std::vector<std::string> dots;
        for (std::size_t nodes = 0; last < pages.size() && (last == first || nodes < kNodesPerDraw);
             ++last) {
            FunctionGraph& graph = file.functions[pages[last].function].graph;
            nodes += graph.nodes.size();
            dots.push_back(std::move(graph.dot));
        }
        std::vector<DrawnGraph> drawn = m_settings.draw(dots, fastLayout);
        drawn.resize(dots.size(), {"", "dot gave no picture"});
        for (std::size_t at = first; at < last; ++at) {
            Planned& page = pages[at];
            DrawnGraph& graph = drawn[at - first];
            if (graph.problem.empty()) {
                page.picture.svg = std::move(graph.svg);
            } else {
                page.picture.note = "dot failed to draw the graph: " + graph.problem + ".";
                page.problem = std::move(graph.problem);
            }
        }
    }
}

void CHtmlSite::WritePages(std::size_t index, FileReport& file) {
    // Indexed by Way: the pages drawn as usual, drawn quickly, and without a picture.
    std::array<std::vector<Planned>, 3> pages;
    // A site that failed is not put in place: its remaining pages are not worth drawing.
    for (std::size_t function = 0; function < file.functions.size() && Failure().empty();
         ++function) {
        const ReportedFunction& reported = file.functions[function];
        if (Listed(reported, m_settings.writer)) {
            Planned page{function, {}, {}};
            const Way way = Plan(reported.graph, page.picture);
            pages[static_cast<std::size_t>(way)].push_back(std::move(page));
        }
    }
    if (std::all_of(pages.begin(), pages.end(), [](const auto& way) { return way.empty(); })) {
        return;
    }
    const std::filesystem::path folder = m_folder / "pages" / std::to_string(index);
    std::error_code error;
    if (!std::filesystem::create_directory(folder, error) && error) {
        Fail("cannot create '" + folder.string() + "': " + error.message());
    }
    Draw(file, pages[static_cast<std::size_t>(Way::kDraw)], false);
    Draw(file, pages[static_cast<std::size_t>(Way::kQuickly)], true);
    for (const std::vector<Planned>& way : pages) {
        for (const Planned& page : way) {
            const ReportedFunction& reported = file.functions[page.function];
            Write(m_folder / "pages" / PageName(index, page.function),
                  FunctionPage(file.path, reported, page.picture));
            if (!page.problem.empty()) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_pictureProblems[{index, page.function}] =
                    "'" + reported.function.name + "' (" + file.path + ":" +
                    std::to_string(reported.function.line) + "): " + page.problem;
            }
        }
    }
    for (ReportedFunction& reported : file.functions) {
        reported.graph = {};
        reported.text = {};
    }
}

void CHtmlSite::File(const FileReport& file) {
    const std::size_t index = m_nextFile++;
    if (!file.problem.empty()) {
        m_skipped.push_back(file.path + ": " + file.problem);
        return;
    }
    for (std::size_t function = 0; function < file.functions.size(); ++function) {
        const ReportedFunction& reported = file.functions[function];
        if (Listed(reported, m_settings.writer)) {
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
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        const int error = errno;
        Fail("cannot write '" + path.string() +
             "': " + (error != 0 ? std::strerror(error) : "write failed"));
    }
}

void CHtmlSite::Fail(const std::string& failure) {
    const std::lock_guard<std::mutex> lock(m_mutex);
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
    for (const auto& entry : m_pictureProblems) {
        problems.push_back(entry.second);
    }
    return problems;
}

}  // namespace report
