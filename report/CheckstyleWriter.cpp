// Checkstyle XML: every file, with an <error> for each metric past its threshold.
#include "report/TextEscape.h"
#include "report/Writers.h"

namespace report {
namespace {

class CCheckstyleWriter : public CReportWriter {
public:
    CCheckstyleWriter(std::ostream& out, const WriterSettings& settings)
        : m_out(out), m_settings(settings) {
        m_out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<checkstyle version=\"4.3\">\n";
    }

    void File(const FileReport& file) override {
        if (!file.problem.empty()) {
            return;
        }
        m_out << "  <file name=\"" << XmlAttribute(file.path) << "\">\n";
        for (const ReportedFunction& reported : file.functions) {
            for (const Metric metric : kMetrics) {
                if ((reported.past & Bit(metric)) == 0) {
                    continue;
                }
                m_out << "    <error line=\"" << reported.function.line << "\" column=\""
                      << reported.function.column << "\" severity=\"warning\" message=\""
                      << XmlAttribute(WarningText(reported, metric, m_settings.thresholds))
                      << "\" source=\"quillmoss." << MetricName(metric) << "\"/>\n";
            }
        }
        m_out << "  </file>\n";
    }

    void End(const ReportSummary&) override { m_out << "</checkstyle>\n"; }

private:
    std::ostream& m_out;
    WriterSettings m_settings;
};

}  // namespace

std::unique_ptr<CReportWriter> MakeCheckstyleWriter(std::ostream& out,
                                                    const WriterSettings& settings) {
    return std::make_unique<CCheckstyleWriter>(out, settings);
}

}  // namespace report
