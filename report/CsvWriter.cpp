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

// The lines and figures of a row, in the order of the header.
constexpr std::size_t kNumbers = 3 + kMetricCount;

// Appends ',' and each of `numbers`, written into one buffer and appended at once: appended
// one by one, they cost more than the rest of the row.
void AppendNumbers(std::string& row, const std::array<std::int64_t, kNumbers>& numbers) {
    // A comma and at most 20 characters for each.
    std::array<char, kNumbers * 21> text{};
    char* at = text.data();
    for (const std::int64_t number : numbers) {
        *at++ = ',';
        at = std::to_chars(at, text.data() + text.size(), number).ptr;
    }
    row.append(text.data(), at);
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
            std::array<std::int64_t, kNumbers> numbers{function.start, function.line, function.end};
            for (std::size_t metric = 0; metric < kMetricCount; ++metric) {
                numbers[3 + metric] = function.figures[Index(kMetrics[metric])];
            }
            AppendNumbers(rows, numbers);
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
