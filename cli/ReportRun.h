// The report mode of the command: every function of files and folders, in a chosen format.
#pragma once

#include "cli/ReportOptions.h"

namespace cli {

// Reports to standard output and tells skipped files on standard error; the exit status:
// 1 when a function is above a threshold, else 3 when a file was skipped or the report
// could not be written, else 0.
int RunReport(const ReportOptions& options);

}  // namespace cli
