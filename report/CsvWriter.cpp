// One row per function, after a header row.
#include <string>

#include "report/TextEscape.h"
#include "report/Writers.h"

namespace report {
namespace {

// The names of the metrics in `metrics`, joined by ';'.
std::string MetricList(MetricSet metrics) {
    std::string list;
    for (const Metric metric : kMetrics) {
        if ((metrics & Bit(metric)) != 0) {
            list += (list.empty() ? "" : ";") + std::string(MetricName(metric));
        }
    }
    return list;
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
        const std::string path = CsvField(file.path);
        for (const ReportedFunction& reported : file.functions) {
            if (!Listed(reported, m_settings)) {
                continue;
            }
            const FoundFunction& function = reported.function;
            m_out << path << ',' << CsvField(function.name) << ',' << function.start << ','
                  << function.line << ',' << function.end;
            for (const Metric metric : kMetrics) {
                m_out << ',' << function.figures[Index(metric)];
            }
            m_out << ',' << MetricList(reported.past) << '\n';
        }
    }

    void End(const ReportSummary&) override {}

private:
    std::ostream& m_out;
    WriterSettings m_settings;
};

}  // namespace

std::unique_ptr<CReportWriter> MakeCsvWriter(std::ostream& out, const WriterSettings& settings) {
    return std::make_unique<CCsvWriter>(out, settings);
}

}  // namespace report
