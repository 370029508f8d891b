// The report's formats: a writer takes the files in order and writes them to a stream.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "report/FileReport.h"
#include "report/ReportRun.h"
#include "report/Thresholds.h"

namespace report {

enum class ReportFormat : std::uint8_t {
    kTable,
    kCsv,
    kJson,
    kCheckstyle,
    kSarif,
    kWarnings,
    kHtml
};

// "table", "csv", "json", "checkstyle", "sarif", "warnings", "html".
std::optional<ReportFormat> FormatNamed(std::string_view name);
// Every format's name, in the order of ReportFormat.
std::span<const std::string_view> FormatNames();

struct WriterSettings {
    Thresholds thresholds;
    bool warningsOnly = false;  // list only the functions above a threshold
};

class CReportWriter {
public:
    CReportWriter() = default;
    virtual ~CReportWriter() = default;
    CReportWriter(const CReportWriter&) = delete;
    CReportWriter& operator=(const CReportWriter&) = delete;

    // Each file once, in the report's order; files with a problem are left out of every
    // format (the command tells them on standard error).
    virtual void File(const FileReport& file) = 0;
    virtual void End(const ReportSummary& summary) = 0;
};

// A format written to a stream. What each file adds is composed apart from writing it, so
// that the workers compose at once while one at a time writes in the report's order.
class CStreamWriter : public CReportWriter {
public:
    explicit CStreamWriter(std::ostream& out) : m_out(out) {}

    // What `file` adds to the report; called on any thread, several at once.
    virtual std::string Compose(const FileReport& file) const = 0;
    // Writes what Compose made of the next file in order.
    virtual void Put(const std::string& part) { m_out << part; }
    // What its worker composed, when it did (ReportSettings::compose).
    void File(const FileReport& file) final {
        if (file.composed) {
            Put(*file.composed);
        } else {
            Put(Compose(file));
        }
    }

protected:
    std::ostream& m_out;
};

// The writer of a format written to a stream; null for html, which writes a folder
// (CHtmlSite).
std::unique_ptr<CStreamWriter> MakeReportWriter(ReportFormat format, std::ostream& out,
                                                const WriterSettings& settings);

// "'ns::f' has ccm 14 (threshold 10)": what the warning formats say of a function past one.
std::string WarningText(const ReportedFunction& reported, Metric metric,
                        const Thresholds& thresholds);

}  // namespace report
