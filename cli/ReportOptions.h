// The command line of the report mode, `quillmoss --report ... PATH...`: its own table of
// options, the parser that reads it and the usage text made from it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "manual/Page.h"
#include "report/ReportWriter.h"
#include "report/SourceFiles.h"
#include "report/Thresholds.h"

namespace cli {

struct ReportOptions {
    report::ReportFormat format = report::ReportFormat::kTable;
    report::Thresholds thresholds;
    bool warningsOnly = false;
    std::size_t jobs = 0;  // 0: one per core
    report::FileSelection selection;
    std::vector<std::string> paths;
    std::string out;  // the folder of the html report
    bool help = false;
};

struct ReportParseResult {
    ReportOptions options;
    std::string error;  // a usage error; empty when the command line is good
};

// Whether `arguments` (without the program name) ask for the report mode: --report
// before any `--`.
bool AsksForReport(std::span<const char* const> arguments);

ReportParseResult ParseReportOptions(std::span<const char* const> arguments);

// The report mode's manual, and its text as `quillmoss --report --help` prints it.
manual::CPage ReportManual();
std::string FormatReportUsage();

}  // namespace cli
