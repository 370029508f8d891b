// The report over many files: workers that each take the next file, and join the others
// in figuring the functions of theirs when no file is left; the files handed on in the
// order given, whatever the number of workers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "report/FileReport.h"
#include "report/FunctionValue.h"
#include "report/Thresholds.h"

namespace report {

struct ReportProgress {
    std::size_t filesDone = 0;
    std::size_t filesTotal = 0;
    std::size_t functionsFound = 0;
};

struct ReportSettings {
    Thresholds thresholds;
    std::size_t workers = 1;  // at least 1
    // Each worker thread's stack; the C library's default when 0.
    std::size_t workerStack = 0;
    StackRunner runWithStack = [](std::string_view, const std::function<void()>& walk) { walk(); };
    // Runs each worker's whole loop; the caller may give it a stack large enough for most
    // walks, so that they need no thread of their own. On the worker itself by default.
    std::function<void(const std::function<void()>& loop)> runWorker =
        [](const std::function<void()>& loop) { loop(); };
    // Called on the calling thread about ten times a second while it waits for the files,
    // never while the sink runs; when set, that thread figures no file itself.
    std::function<void(const ReportProgress&)> progress;
    // When set, functions keep their flow graphs, and each file's whole report is handed to
    // it on the worker that figured its last function (`index` in the order given), before
    // it is handed on: work per file that runs in parallel, such as drawing pages.
    std::function<void(std::size_t index, FileReport& report)> onWorker;
    // When set, composes each file's part of the report on the worker that figured its last
    // function (FileReport::composed), so that the sink only writes it; the sink then gets
    // the report without its functions.
    std::function<std::string(const FileReport& report)> compose;
};

struct ReportSummary {
    std::size_t files = 0;
    std::size_t skipped = 0;  // files with a problem
    std::size_t functions = 0;
    std::size_t past = 0;  // functions above a threshold
};

// Reports `files` one by one to `sink`, in their order, on the worker that finished the
// next of them (the calling thread when it is the only worker and shows no progress); what
// the sink throws is rethrown here once every file is done. The largest are started
// first: `sizes`, one for each file, as the walk that found them saw them, spare looking
// each size up again.
ReportSummary RunReport(const std::vector<std::string>& files, const ReportSettings& settings,
                        const std::function<void(const FileReport&)>& sink,
                        const std::vector<std::uint64_t>& sizes = {});

}  // namespace report
