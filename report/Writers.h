// The writer of each format; MakeReportWriter picks one.
#pragma once

#include <memory>
#include <ostream>

#include "report/ReportWriter.h"

namespace report {

std::unique_ptr<CReportWriter> MakeTableWriter(std::ostream& out, const WriterSettings& settings);
std::unique_ptr<CReportWriter> MakeCsvWriter(std::ostream& out, const WriterSettings& settings);
std::unique_ptr<CReportWriter> MakeJsonWriter(std::ostream& out, const WriterSettings& settings);
std::unique_ptr<CReportWriter> MakeCheckstyleWriter(std::ostream& out,
                                                    const WriterSettings& settings);
std::unique_ptr<CReportWriter> MakeSarifWriter(std::ostream& out, const WriterSettings& settings);
std::unique_ptr<CReportWriter> MakeWarningsWriter(std::ostream& out,
                                                  const WriterSettings& settings);

// Whether `reported` is listed: all are, unless only those past a threshold are asked for.
inline bool Listed(const ReportedFunction& reported, const WriterSettings& settings) {
    return !settings.warningsOnly || reported.past != 0;
}

}  // namespace report
