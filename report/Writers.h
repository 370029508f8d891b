// The writer of each format; MakeReportWriter picks one.
#pragma once

#include <memory>
#include <ostream>

#include "report/ReportWriter.h"

namespace report {

std::unique_ptr<CStreamWriter> MakeTableWriter(std::ostream& out, const WriterSettings& settings);
std::unique_ptr<CStreamWriter> MakeCsvWriter(std::ostream& out, const WriterSettings& settings);
std::unique_ptr<CStreamWriter> MakeJsonWriter(std::ostream& out, const WriterSettings& settings);
std::unique_ptr<CStreamWriter> MakeCheckstyleWriter(std::ostream& out,
                                                    const WriterSettings& settings);
std::unique_ptr<CStreamWriter> MakeSarifWriter(std::ostream& out, const WriterSettings& settings);
std::unique_ptr<CStreamWriter> MakeWarningsWriter(std::ostream& out,
                                                  const WriterSettings& settings);

// Whether `reported` is listed: all are, unless only those past a threshold are asked for.
inline bool Listed(const ReportedFunction& reported, const WriterSettings& settings) {
    return !settings.warningsOnly || reported.past != 0;
}

}  // namespace report
