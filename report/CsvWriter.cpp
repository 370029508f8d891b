// One row per function, after a header row.
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "report/TextEscape.h"
#include "report/Writers.h"

namespace report {
namespace {

// Appends the names of the metrics in `metrics`, joined by ';'.
void AppendMetricList(std::string& row, MetricSet metrics) {
    bool first = true;
    for (const Metric metric : kMetrics) {
        if ((metrics & Bit(metric)) != 0) {
            row += first ? "" : ";";
            row += MetricName(metric);
            first = false;
        }
    }
}

// Appends ',' and `number`.
void AppendField(std::string& row, std::int64_t number) {
    std::array<char, 24> digits{};
    const std::to_chars_result written =
        std::to_chars(digits.data(), digits.data() + digits.size(), number);
    row += ',';
    row.append(digits.data(), written.ptr);
}

class CCsvWriter : public CReportWriter {
public:
    CCsvWriter(std::ostream& out, const WriterSettings& settings)
        : m_out(out), m_settings(settings) {
        m_out << "path,name,start,line,end";
        for (const Metric metric : kMetrics) {
            m_out << ',' << MetricName(metric);
        }
        m_out << ",past\n";
    }

    void File(const FileReport& file) override {
        std::string path;
        AppendCsvField(path, file.path);
        for (const ReportedFunction& reported : file.functions) {
            if (!Listed(reported, m_settings)) {
                continue;
            }
            // A row composed in a string kept from row to row and written at once: a
            // stream insertion per field cost more than the rest of writing.
            const FoundFunction& function = reported.function;
            m_row.clear();
            m_row += path;
            m_row += ',';
            AppendCsvField(m_row, function.name);
            for (const std::int64_t number :
                 {std::int64_t{function.start}, std::int64_t{function.line},
                  std::int64_t{function.end}}) {
                AppendField(m_row, number);
            }
            for (const Metric metric : kMetrics) {
                AppendField(m_row, function.figures[Index(metric)]);
            }
            m_row += ',';
            AppendMetricList(m_row, reported.past);
            m_row += '\n';
            m_out.write(m_row.data(), static_cast<std::streamsize>(m_row.size()));
        }
    }

    void End(const ReportSummary&) override {}

private:
    std::ostream& m_out;
    WriterSettings m_settings;
    std::string m_row;
};

}  // namespace

std::unique_ptr<CReportWriter> MakeCsvWriter(std::ostream& out, const WriterSettings& settings) {
    return std::make_unique<CCsvWriter>(out, settings);
}

}  // namespace report
