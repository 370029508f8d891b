#include "report/ReportRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace report {
namespace {

constexpr auto kProgressEvery = std::chrono::milliseconds(100);

// The reports that workers finished, kept until those before them are handed on.
class CFinishedFiles {
public:
    explicit CFinishedFiles(std::size_t count) : m_reports(count) {}

    void Put(std::size_t index, FileReport report) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_functions += report.functions.size();
            ++m_done;
            m_reports[index] = std::move(report);
        }
        m_ready.notify_one();
    }

    // Waits for the report of `index`, calling `progress` while it waits.
    FileReport Take(std::size_t index, const std::function<void(const ReportProgress&)>& progress) {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_reports[index]) {
            m_ready.wait_for(lock, kProgressEvery);
            if (progress) {
                progress({m_done, m_reports.size(), m_functions});
            }
        }
        FileReport report = std::move(*m_reports[index]);
        m_reports[index].reset();
        return report;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::optional<FileReport>> m_reports;
    std::size_t m_done = 0;
    std::size_t m_functions = 0;
};

// Joins the workers on every way out, so that none outlives the run.
class CWorkers {
public:
    CWorkers() = default;
    CWorkers(const CWorkers&) = delete;
    CWorkers& operator=(const CWorkers&) = delete;
    ~CWorkers() {
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }
    void Start(std::size_t count, const std::function<void()>& work) {
        m_threads.reserve(count);
        for (std::size_t worker = 0; worker < count; ++worker) {
            m_threads.emplace_back(work);
        }
    }

private:
    std::vector<std::thread> m_threads;
};

}  // namespace

ReportSummary RunReport(const std::vector<std::string>& files, const ReportSettings& settings,
                        const std::function<void(const FileReport&)>& sink) {
    CFinishedFiles finished(files.size());
    // The largest files are started first, so that none of them is left to run alone at
    // the end; the output keeps the order given.
    std::vector<std::pair<std::uintmax_t, std::size_t>> order;
    order.reserve(files.size());
    for (std::size_t index = 0; index < files.size(); ++index) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(files[index], error);
        order.emplace_back(error ? 0 : size, index);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t taken = next++; taken < order.size(); taken = next++) {
            const std::size_t index = order[taken].second;
            FileReport report = ReportFile(files[index], settings.thresholds, settings.runWithStack,
                                           bool(settings.onWorker));
            if (settings.onWorker) {
                settings.onWorker(index, report);
            }
            finished.Put(index, std::move(report));
        }
    };
    const std::size_t workers =
        std::clamp<std::size_t>(settings.workers, 1, std::max<std::size_t>(files.size(), 1));
    CWorkers threads;
    threads.Start(workers, [&] { settings.runWorker(work); });
    ReportSummary summary;
    summary.files = files.size();
    for (std::size_t index = 0; index < files.size(); ++index) {
        const FileReport report = finished.Take(index, settings.progress);
        summary.skipped += report.problem.empty() ? 0U : 1U;
        summary.functions += report.functions.size();
        summary.past += static_cast<std::size_t>(
            std::count_if(report.functions.begin(), report.functions.end(),
                          [](const ReportedFunction& function) { return function.past != 0; }));
        sink(report);
    }
    return summary;
}

}  // namespace report
