#include "cli/ReportRun.h"

#include <malloc.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>
#include <thread>

#include "cli/DotDrawer.h"
#include "cli/HeapBlocks.h"
#include "cli/LayoutWarning.h"
#include "cli/SiteFolder.h"
#include "host/WalkStack.h"
#include "platform/ProgramSearch.h"
#include "platform/Stack.h"
#include "report/HtmlSite.h"
#include "report/ReportRun.h"

namespace cli {
namespace {

constexpr int kExitPastThreshold = 1;
constexpr int kExitSkipped = 3;
constexpr int kExitUsage = 2;

// One dot process draws graphs of up to 2,000 nodes together, each quick by the layout rule.
constexpr std::chrono::seconds kDotBound{120};

// The room a worker's heap is made with or grown by at least.
constexpr int kHeapGrownBy = 8 << 20;

// Runs shorter than this show no progress.
constexpr auto kProgressAfter = std::chrono::seconds(1);

// A line on standard error that a terminal overwrites as the run goes on; never in a pipe.
class CProgressLine {
public:
    CProgressLine()
        : m_shown(isatty(STDERR_FILENO) == 1), m_start(std::chrono::steady_clock::now()) {}
    ~CProgressLine() { Clear(); }
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;

    // Whether the line is shown at all: on a terminal only.
    bool Shown() const { return m_shown; }

    void Show(const report::ReportProgress& progress) {
        if (!m_shown || std::chrono::steady_clock::now() - m_start < kProgressAfter) {
            return;
        }
        std::fprintf(stderr, "\r\033[Kquillmoss: %zu/%zu files, %zu functions", progress.filesDone,
                     progress.filesTotal, progress.functionsFound);
        m_written = true;
    }

    // Takes the line away, so that a note can stand on a line of its own.
    void Clear() {
        if (m_written) {
            std::fputs("\r\033[K", stderr);
            m_written = false;
        }
    }

private:
    bool m_shown;
    bool m_written = false;
    std::chrono::steady_clock::time_point m_start;
};

// Each worker's stack: enough for the walks of a function of 32,000 lines (WalkStackFor) in
// its lower half; only the pages that the deepest function touches are used. Walks that need more
// run on a stack of their own, which costs a mapping (a function of 30,000 lines: 17 ms to 15
// with this stack instead of 256 MB, when that stack was a thread's, with its own malloc arena).
constexpr std::size_t kWorkerStack = std::size_t{1} << 30;

// What the walks may take of the calling worker's stack without a stack of their own:
// half of the stack its loop runs on, which leaves the rest to the frames above the walk.
// Known once, it spares the check of the stack left for each of thousands of functions;
// 0 on a worker without that stack, whose walks ask platform::RunWithStack each time.
thread_local std::size_t t_walkBudget = 0;

// A worker's stack: the walks' and a little for the frames above the worker's loop. Each
// worker used to run its loop on a stack of its own, two threads, two stacks and two malloc
// arenas a worker, which cost a report of a few files a third of its time.
constexpr std::size_t kWorkerThreadStack = kWorkerStack + (std::size_t{1} << 20);

// Reports `found` through `writer`, telling the skipped files on standard error; the
// summary counts the paths that could not be searched as skipped files.
report::ReportSummary ReportAll(const report::FoundFiles& found, report::ReportSettings settings,
                                report::CReportWriter& writer) {
    CProgressLine progress;
    if (progress.Shown()) {
        settings.progress = [&progress](const report::ReportProgress& now) { progress.Show(now); };
    }
    const auto tell = [&](const report::FileReport& file) {
        if (!file.problem.empty()) {
            std::cout.flush();
            progress.Clear();
            std::fprintf(stderr, "quillmoss: skipped '%s': %s\n", file.path.c_str(),
                         file.problem.c_str());
        }
        writer.File(file);
    };
    const report::ReportSummary summary =
        report::RunReport(found.files, settings, tell, found.sizes);
    report::ReportSummary told = summary;
    told.files += found.problems.size();
    told.skipped += found.problems.size();
    writer.End(told);
    return told;
}

int ExitStatus(const report::ReportSummary& summary) {
    if (summary.past > 0) {
        return kExitPastThreshold;
    }
    return summary.skipped > 0 ? kExitSkipped : 0;
}

// The html report: pages drawn by the workers into a hidden folder, which takes the
// place of --out DIR once every file of it is written.
int RunHtmlReport(const ReportOptions& options, const report::FoundFiles& found,
                  report::ReportSettings settings) {
    CSiteFolder folder(options.out);
    if (const std::string problem = folder.Prepare(); !problem.empty()) {
        std::fprintf(stderr, "quillmoss: %s\n", problem.c_str());
        return kExitUsage;
    }
    report::HtmlSettings html;
    html.writer = {options.thresholds, options.warningsOnly};
    html.fastLayoutDepth = kSlowLayoutDepth;
    html.largestGraph = kSlowLayoutNodes;
    const std::filesystem::path scratch = folder.Staging() / ".graphs";
    std::error_code error;
    std::filesystem::create_directory(scratch, error);
    if (const std::optional<std::filesystem::path> dot = platform::FindProgram("dot")) {
        html.draw = DotDrawer(*dot, scratch, kDotBound);
    } else {
        html.noPictures = platform::DescribeMissingProgram("dot");
        std::fprintf(stderr, "quillmoss: the pages have no pictures: %s\n",
                     html.noPictures.c_str());
    }
    report::CHtmlSite site(folder.Staging(), html);
    settings.onWorker = [&site](std::size_t index, report::FileReport& file) {
        site.WritePages(index, file);
    };
    // Each worker's graphs are drawn in batches across its files, the last once it is done.
    settings.runWorker = [&site, run = settings.runWorker](const std::function<void()>& loop) {
        run([&] {
            loop();
            site.FinishWorker();
        });
    };
    const report::ReportSummary summary = ReportAll(found, settings, site);
    std::filesystem::remove_all(scratch, error);
    std::string failure = site.Failure();
    // Pictures of a site that is not put in place are not worth telling.
    for (const std::string& problem :
         failure.empty() ? site.PictureProblems() : std::vector<std::string>()) {
        std::fprintf(stderr, "quillmoss: no picture of %s\n", problem.c_str());
    }
    if (failure.empty()) {
        failure = folder.Commit();
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "quillmoss: the html report was not written: %s; '%s' is as it was\n",
                     failure.c_str(), options.out.c_str());
        return summary.past > 0 ? kExitPastThreshold : kExitSkipped;
    }
    std::printf("%s\n", (std::filesystem::path(options.out) / "index.html").c_str());
    return ExitStatus(summary);
}

}  // namespace

int RunReport(const ReportOptions& options) {
    // The workers allocate and free blocks of a few hundred kilobytes for each file (its
    // text, its tokens) and, in the html report, each batch. Kept on the heaps, the html
    // report over 10,000 functions takes 13% less, the csv report over googletest 10% less.
    KeepBlocksOnHeap();
    // A worker's heap otherwise starts at 132 KiB and grows by what each block lacks, and
    // every growth changes the address space, whose lock then stalls the page faults of
    // all other workers: 160 such changes over googletest, 30 with this (csv report over
    // googletest 9.0 to 8.2 ms). Room not touched costs no memory.
    mallopt(M_TOP_PAD, kHeapGrownBy);
    std::ios::sync_with_stdio(false);
    const report::FoundFiles found = report::FindSourceFiles(options.paths, options.selection);
    for (const std::string& problem : found.problems) {
        std::fprintf(stderr, "quillmoss: %s\n", problem.c_str());
    }

    report::ReportSettings settings;
    settings.thresholds = options.thresholds;
    settings.workers =
        options.jobs != 0 ? options.jobs : std::max(1U, std::thread::hardware_concurrency());
    settings.workerStack = kWorkerThreadStack;
    settings.runWorker = [](const std::function<void()>& loop) {
        bool started = false;
        try {
            platform::RunWithStack(kWorkerStack, [&] {
                started = true;
                t_walkBudget = kWorkerStack / 2;
                loop();
            });
        } catch (const std::exception&) {
            if (started) {
                throw;
            }
            // No stack that large to be had (a limit on address space; even the message
            // saying so may find no memory): the worker's own.
            loop();
        }
    };
    settings.runWithStack = [](std::string_view text, const std::function<void()>& walk) {
        // A text has no more lines than bytes: most functions fit without a count of them.
        if (WalkStackForLines(text.size() + 1) <= t_walkBudget) {
            walk();
            return;
        }
        const std::size_t needed = WalkStackFor(text);
        if (needed <= t_walkBudget) {
            walk();
        } else {
            platform::RunWithStack(needed, walk);
        }
    };
    if (options.format == report::ReportFormat::kHtml) {
        return RunHtmlReport(options, found, settings);
    }

    const std::unique_ptr<report::CStreamWriter> writer = report::MakeReportWriter(
        options.format, std::cout, {options.thresholds, options.warningsOnly});
    // Each file's part is composed by its worker: composed by this thread alone, it cost
    // googletest's report a tenth of its time in csv and a third in json.
    settings.compose = [&writer](const report::FileReport& file) { return writer->Compose(file); };
    const report::ReportSummary summary = ReportAll(found, settings, *writer);
    std::cout.flush();

    if (!std::cout) {
        std::fputs("quillmoss: the report could not be written to standard output\n", stderr);
        return summary.past > 0 ? kExitPastThreshold : kExitSkipped;
    }
    return ExitStatus(summary);
}

}  // namespace cli
