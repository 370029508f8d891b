/*
 * Maps format names to ReportFormat values, makes the writer for a format, and words the warning
 * for one function and metric. A name given by the user goes through FormatNamed first, and the
 * value it yields picks the writer in MakeReportWriter, whose result has to be checked for null
 * before use.
 */
#include "report/ReportWriter.h"

#include <array>

#include "report/Writers.h"

namespace report {
namespace {

// The position in this table is the format's value: "json" stands at index 2 and becomes kJson by
// the cast in FormatNamed. A new format needs the same place here and in the enum.
constexpr std::array<std::string_view, 7> kFormatNames{"table", "csv",      "json", "checkstyle",
                                                       "sarif", "warnings", "html"};

}  // namespace

std::span<const std::string_view> FormatNames() {
    return kFormatNames;
}

std::optional<ReportFormat> FormatNamed(std::string_view name) {
    for (std::size_t index = 0; index < kFormatNames.size(); ++index) {
        if (kFormatNames[index] == name) {
            return static_cast<ReportFormat>(index);
        }
    }
    return std::nullopt;
}

std::unique_ptr<CStreamWriter> MakeReportWriter(ReportFormat format, std::ostream& out,
                                                const WriterSettings& settings) {
    switch (format) {
        case ReportFormat::kTable:
            return MakeTableWriter(out, settings);
        case ReportFormat::kCsv:
            return MakeCsvWriter(out, settings);
        case ReportFormat::kJson:
            return MakeJsonWriter(out, settings);
        case ReportFormat::kCheckstyle:
            return MakeCheckstyleWriter(out, settings);
        case ReportFormat::kSarif:
            return MakeSarifWriter(out, settings);
        case ReportFormat::kWarnings:
            return MakeWarningsWriter(out, settings);
        case ReportFormat::kHtml:
            return nullptr;
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

std::string WarningText(const ReportedFunction& reported, Metric metric,
                        const Thresholds& thresholds) {
    // A metric without a limit would read as threshold 0.
    const auto& limit = thresholds.limits[Index(metric)];
    return "'" + reported.function.name + "' has " + std::string(MetricName(metric)) + " " +
           std::to_string(reported.function.figures[Index(metric)]) + " (threshold " +
           std::to_string(limit.value_or(0)) + ")";
}

}  // namespace report
