// Compiler-style lines, one per metric past its threshold:
//   path:line:col: warning: 'name' has ccm 14 (threshold 10) [ccm]
#include "report/Writers.h"

namespace report {
namespace {

class CWarningsWriter : public CReportWriter {
public:
    CWarningsWriter(std::ostream& out, const WriterSettings& settings)
        : m_out(out), m_settings(settings) {}

    void File(const FileReport& file) override {
        for (const ReportedFunction& reported : file.functions) {
            for (const Metric metric : kMetrics) {
                if ((reported.past & Bit(metric)) == 0) {
                    continue;
                }
                m_out << file.path << ':' << reported.function.line << ':'
                      << reported.function.column
                      << ": warning: " << WarningText(reported, metric, m_settings.thresholds)
                      << " [" << MetricName(metric) << "]\n";
            }
        }
    }

    void End(const ReportSummary&) override {}

private:
    std::ostream& m_out;
    WriterSettings m_settings;
};

}  // namespace

std::unique_ptr<CReportWriter> MakeWarningsWriter(std::ostream& out,
                                                  const WriterSettings& settings) {
    return std::make_unique<CWarningsWriter>(out, settings);
}

}  // namespace report
