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

class CCsvWriter : public CStreamWriter {
public:
    CCsvWriter(std::ostream& out, const WriterSettings& settings)
        : CStreamWriter(out), m_settings(settings) {
        m_out << "path,name,start,line,end";
        for (const Metric metric : kMetrics) {
            m_out << ',' << MetricName(metric);
        }
        m_out << ",past\n";
    }

    // The rows composed in one string, each field appended in place: a stream insertion per
    // field cost more than the rest of writing.
    std::string Compose(const FileReport& file) const override {
        std::string path;
        AppendCsvField(path, file.path);
        std::string rows;
        for (const ReportedFunction& reported : file.functions) {
            if (!Listed(reported, m_settings)) {
                continue;
            }
            const FoundFunction& function = reported.function;
            rows += path;
            rows += ',';
            AppendCsvField(rows, function.name);
            for (const std::int64_t number :
                 {std::int64_t{function.start}, std::int64_t{function.line},
                  std::int64_t{function.end}}) {
                AppendField(rows, number);
            }
            for (const Metric metric : kMetrics) {
                AppendField(rows, function.figures[Index(metric)]);
            }
            rows += ',';
            AppendMetricList(rows, reported.past);
            rows += '\n';
        }
        return rows;
    }

    void End(const ReportSummary&) override {}

private:
    WriterSettings m_settings;
};

}  // namespace

std::unique_ptr<CStreamWriter> MakeCsvWriter(std::ostream& out, const WriterSettings& settings) {
    return std::make_unique<CCsvWriter>(out, settings);
}

}  // namespace report
