// Compiler-style lines, one per metric past its threshold:
//   path:line:col: warning: 'name' has ccm 14 (threshold 10) [ccm]
#include <sstream>

#include "report/Writers.h"

namespace report {
namespace {

// Turns the marks already set on each function into warning lines. Compose only builds a string
// and leaves the stream alone; a function past two thresholds gives two lines, in the order of
// kMetrics.
class CWarningsWriter : public CStreamWriter {
public:
    CWarningsWriter(std::ostream& out, const WriterSettings& settings)
        : CStreamWriter(out), m_settings(settings) {}

    std::string Compose(const FileReport& file) const override {
        std::ostringstream lines;
        for (const ReportedFunction& reported : file.functions) {
            for (const Metric metric : kMetrics) {
                // The bit alone decides. The thresholds are not compared again, only handed on for
                // the message, so a function without marks adds nothing and needs no Listed check.
                if ((reported.past & Bit(metric)) == 0) {
                    continue;
                }
                lines << file.path << ':' << reported.function.line << ':'
                      << reported.function.column
                      << ": warning: " << WarningText(reported, metric, m_settings.thresholds)
                      << " [" << MetricName(metric) << "]\n";
            }
        }
        return std::move(lines).str();
    }

    // No totals are written, so the output holds nothing but warning lines.
    void End(const ReportSummary&) override {}

private:
    WriterSettings m_settings;
};

}  // namespace

std::unique_ptr<CStreamWriter> MakeWarningsWriter(std::ostream& out,
                                                  const WriterSettings& settings) {
    return std::make_unique<CWarningsWriter>(out, settings);
}

}  // namespace report
