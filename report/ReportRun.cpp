#include "report/ReportRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#include "platform/StackThreads.h"

namespace report {
namespace {

constexpr auto kProgressEvery = std::chrono::milliseconds(100);

// A file's functions get one more worker to help its own for each whole run of this many
// of their bytes, while fewer run than were asked for: a worker started costs about what
// figuring that much text saves. Since starting a worker no longer waits on the address
// space's lock, gtest.cc (250 KB in 400 functions) runs 6 to 10% faster on the 8 workers
// this gives it than on the 2 that 128 KiB gave, gtest_unittest.cc 9 to 11%; 16 KiB is
// slower again.
constexpr std::size_t kBytesPerHelper = std::size_t{32} << 10;

// The reports that workers finished, handed to the sink one at a time and in the order
// given by the worker that finishes the next one in that order: no thread is woken for
// each (0.1 to 1 ms on this kind of machine), and those kept wait only for the ones before.
class COrderedReports {
public:
    COrderedReports(const std::vector<std::string>& files,
                    const std::function<void(const FileReport&)>& sink)
        : m_files(files), m_sink(sink), m_reports(files.size()) {
        m_summary.files = files.size();
        // A report that ran out of memory comes without its path: it is told with one
        // copied into this room, made while memory is still to be had.
        std::size_t longest = 0;
        for (const std::string& file : files) {
            longest = std::max(longest, file.size());
        }
        m_pathRoom.reserve(longest);
    }

    void Put(std::size_t index, FileReport report) {
        const std::size_t functions = report.functions.size();
        const auto past = static_cast<std::size_t>(
            std::count_if(report.functions.begin(), report.functions.end(),
                          [](const ReportedFunction& function) { return function.past != 0; }));
        if (report.composed) {
            // Freed here, on the worker whose heap holds them, rather than one by one by the
            // worker handing the reports on: over googletest, 0.56 ms of the 0.77 that
            // handing them on took.
            report.functions = std::vector<ReportedFunction>();
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_summary.skipped += report.problem.empty() ? 0U : 1U;
        m_summary.functions += functions;
        m_summary.past += past;
        ++m_done;
        m_reports[index] = std::move(report);
        if (m_handing || index != m_next) {
            return;
        }
        // Only the worker handing on moves m_next, under the lock; the others read it there.
        m_handing = true;
        while (m_next < m_reports.size() && m_reports[m_next]) {
            FileReport ready = std::move(*m_reports[m_next]);
            m_reports[m_next].reset();
            lock.unlock();
            HandOn(m_next, std::move(ready));
            lock.lock();
            ++m_next;
        }
        m_handing = false;
        if (m_next == m_reports.size()) {
            m_ready.notify_all();
        }
    }

    // Waits until every report is handed on, calling `progress` about ten times a second
    // while none is being handed on; rethrows what the sink threw.
    ReportSummary Wait(const std::function<void(const ReportProgress&)>& progress) {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_next < m_reports.size()) {
            if (!progress) {
                m_ready.wait(lock);
                continue;
            }
            m_ready.wait_for(lock, kProgressEvery);
            // The sink may write to the same stream.
            if (!m_handing && m_next < m_reports.size()) {
                progress({m_done, m_reports.size(), m_summary.functions});
            }
        }
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
        return m_summary;
    }

private:
    // Outside the lock, on the worker handing on: the next report in order, freed here.
    void HandOn(std::size_t index, FileReport report) {
        if (m_failure) {
            return;
        }
        try {
            if (report.path.empty()) {
                m_pathRoom.assign(m_files[index]);
                report.path.swap(m_pathRoom);
                m_sink(report);
                report.path.swap(m_pathRoom);
                return;
            }
            m_sink(report);
        } catch (...) {
            // Told by the calling thread once the workers are done; nothing more is written.
            m_failure = std::current_exception();
        }
    }

    const std::vector<std::string>& m_files;
    const std::function<void(const FileReport&)>& m_sink;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::optional<FileReport>> m_reports;
    std::size_t m_next = 0;  // the first report not handed on
    bool m_handing = false;  // whether a worker is handing reports on
    std::size_t m_done = 0;
    std::string m_pathRoom;  // used by the worker handing on
    ReportSummary m_summary;
    std::exception_ptr m_failure;  // set by the worker handing on, read once all are
};

// A file scanned and its functions being figured: any worker may take the next one, and
// the one that figures the last hands the file's report on.
struct FileJob {
    FileJob(std::size_t given, CScannedFile scanned)
        : index(given), file(std::move(scanned)), functions(file.Functions()), left(functions) {}

    const std::size_t index;  // in the order given
    CScannedFile file;
    const std::size_t functions;       // as scanned: taking the report leaves the file none
    std::atomic<std::size_t> next{0};  // the first function not yet taken
    std::atomic<std::size_t> left;     // the functions not yet figured
};

// The work of a run: the files not yet taken, largest first, and the files whose
// functions are open for any worker to take. Each worker takes the next file while there
// is one, and helps with open files after; so no more files are held than workers.
class CReportWork {
public:
    // `sizes` has one for each file.
    CReportWork(const std::vector<std::string>& files, const std::vector<std::uint64_t>& sizes,
                const ReportSettings& settings, COrderedReports& finished)
        : m_files(files),
          m_settings(settings),
          m_finished(finished),
          m_order(LargestFirst(sizes)),
          m_workers(MostWorkers(sizes, settings.workers)),
          m_threads(settings.workerStack, m_workers) {}

    // Runs a worker for each file up to the number asked for; more are started later for a
    // file whose functions are worth it (kBytesPerHelper). A single worker is the calling
    // thread: a thread less to start (a function nested 1,000 deep: 4.5 ms to 4.0); unless
    // it is to show progress while it waits.
    void Run() {
        const std::size_t first = std::min(m_workers, m_files.size());
        m_started = first;
        if (first == 1 && !m_settings.progress) {
            m_settings.runWorker([this] { Work(); });
            return;
        }
        const std::size_t started = StartWorkers(first);
        if (started == first) {
            return;
        }
        {
            // The workers that run may be starting helpers, counted against these.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_started -= first - std::max<std::size_t>(started, 1);
        }
        if (started == 0) {
            // No thread to be had: the calling thread does the work alone.
            m_settings.runWorker([this] { Work(); });
        }
    }

private:
    // The largest files are started first, so that none of them is left to run alone at
    // the end; the output keeps the order given.
    static std::vector<std::size_t> LargestFirst(const std::vector<std::uint64_t>& sizes) {
        std::vector<std::size_t> order(sizes.size());
        for (std::size_t index = 0; index < order.size(); ++index) {
            order[index] = index;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
        return order;
    }

    // No more workers than asked for, nor than the files could keep busy: one for each
    // file and a helper for each kBytesPerHelper of it. Each worker that could run has a
    // stack made ready for it before the first starts (a single file of 100 KB, four
    // rather than all cores' fifteen).
    static std::size_t MostWorkers(const std::vector<std::uint64_t>& sizes, std::size_t asked) {
        const std::size_t most = std::max<std::size_t>(asked, 1);
        std::size_t busy = 0;
        for (const std::uint64_t size : sizes) {
            busy += 1 + static_cast<std::size_t>(size / kBytesPerHelper);
            if (busy >= most) {
                return most;
            }
        }
        return std::max<std::size_t>(busy, 1);
    }

    void Work() {
        // Kept from function to function, so that each need not allocate its own.
        CFunctionAnalysis analysis;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            if (m_nextFile < m_order.size()) {
                const std::size_t index = m_order[m_nextFile++];
                ++m_scanning;
                lock.unlock();
                std::shared_ptr<FileJob> job;
                try {
                    job = std::make_shared<FileJob>(
                        index, CScannedFile::Read(m_files[index], bool(m_settings.onWorker)));
                } catch (const std::bad_alloc&) {
                    // Not even the file's note found memory: it goes on without its path,
                    // which is added as it is handed on, and with nothing composed to write,
                    // which composing would need memory for.
                    FileReport failed{{}, {}, "out of memory", std::nullopt};
                    if (m_settings.compose) {
                        failed.composed.emplace();
                    }
                    m_finished.Put(index, std::move(failed));
                    lock.lock();
                    --m_scanning;
                    m_changed.notify_all();
                    continue;
                }
                lock.lock();
                --m_scanning;
                std::size_t helpers = 0;
                if (job->functions > 1) {
                    m_open.push_back(job);
                    helpers = CountHelpers(
                        std::min(job->functions - 1, job->file.FunctionBytes() / kBytesPerHelper));
                }
                m_changed.notify_all();
                lock.unlock();
                StartHelpers(helpers);
                if (job->functions == 0) {
                    HandOn(*job);
                } else {
                    FigureFunctions(*job, analysis);
                }
                lock.lock();
            } else if (!m_open.empty()) {
                const std::shared_ptr<FileJob> job = m_open.front();
                lock.unlock();
                FigureFunctions(*job, analysis);
                lock.lock();
            } else if (m_scanning == 0) {
                return;
            } else {
                // A file being scanned may yet open functions to take.
                m_changed.wait(lock);
            }
        }
    }

    // Starts up to `count` workers; how many could be had (none under a tight limit on
    // threads or address space).
    std::size_t StartWorkers(std::size_t count) {
        for (std::size_t worker = 0; worker < count; ++worker) {
            if (!m_threads.Start([this] { m_settings.runWorker([this] { Work(); }); })) {
                return worker;
            }
        }
        return count;
    }

    // Up to `wanted` more workers, within the number asked for, counted as started; called
    // under the lock.
    std::size_t CountHelpers(std::size_t wanted) {
        const std::size_t counted = std::min(wanted, m_workers - m_started);
        m_started += counted;
        return counted;
    }

    // Starts the helpers counted, outside the lock: a thread takes 0.05 to 2 ms to start
    // here, and the other workers would wait for the lock meanwhile.
    void StartHelpers(std::size_t counted) {
        const std::size_t started = StartWorkers(counted);
        if (started < counted) {
            // Those that cannot be had leave the work to the workers that run.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_started -= counted - started;
        }
    }

    // Figures functions of `job` by the worker's `analysis` until none is left to take;
    // the last one figured hands the report on.
    void FigureFunctions(FileJob& job, CFunctionAnalysis& analysis) {
        for (std::size_t taken = job.next++; taken < job.functions; taken = job.next++) {
            job.file.Figure(taken, m_settings.thresholds, m_settings.runWithStack, analysis);
            if (--job.left == 0) {
                HandOn(job);
            }
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto open = std::find_if(m_open.begin(), m_open.end(),
                                       [&](const auto& held) { return held.get() == &job; });
        if (open != m_open.end()) {
            m_open.erase(open);
        }
    }

    void HandOn(FileJob& job) {
        FileReport report = job.file.TakeReport();
        if (m_settings.onWorker) {
            m_settings.onWorker(job.index, report);
        }
        if (m_settings.compose) {
            try {
                report.composed = m_settings.compose(report);
            } catch (const std::bad_alloc&) {
                // As a file whose scan ran out of memory: skipped, and told.
                report.functions.clear();
                report.problem = "out of memory";
                report.composed.emplace();
            }
        }
        m_finished.Put(job.index, std::move(report));
    }

    const std::vector<std::string>& m_files;
    const ReportSettings& m_settings;
    COrderedReports& m_finished;
    const std::vector<std::size_t> m_order;
    const std::size_t m_workers;  // the most that run at once
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_nextFile = 0;
    std::size_t m_scanning = 0;  // files taken whose scan has not ended
    std::vector<std::shared_ptr<FileJob>> m_open;
    std::size_t m_started = 0;
    // Last, so that the workers are joined before what they use goes.
    platform::CStackThreads m_threads;
};

// The files' sizes: those `known`, when there is one for each, else looked up.
std::vector<std::uint64_t> SizesOf(const std::vector<std::string>& files,
                                   const std::vector<std::uint64_t>& known) {
    if (known.size() == files.size()) {
        return known;
    }
    std::vector<std::uint64_t> sizes;
    sizes.reserve(files.size());
    for (const std::string& file : files) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        sizes.push_back(error ? 0 : size);
    }
    return sizes;
}

}  // namespace

ReportSummary RunReport(const std::vector<std::string>& files, const ReportSettings& settings,
                        const std::function<void(const FileReport&)>& sink,
                        const std::vector<std::uint64_t>& sizes) {
    COrderedReports finished(files, sink);
    CReportWork work(files, SizesOf(files, sizes), settings, finished);
    work.Run();
    return finished.Wait(settings.progress);
}

}  // namespace report
