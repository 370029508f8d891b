// Checkstyle XML: every file, with an <error> for each metric past its threshold.
#include <sstream>

#include "report/TextEscape.h"
#include "report/Writers.h"

namespace report {
namespace {

// The document is written in three parts: the constructor writes the opening, Compose returns one
// file's element as text without touching the stream, and End closes the root. The elements must
// reach the stream between the other two for the XML to be well formed.
class CCheckstyleWriter : public CStreamWriter {
public:
    CCheckstyleWriter(std::ostream& out, const WriterSettings& settings)
        : CStreamWriter(out), m_settings(settings) {
        m_out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<checkstyle version=\"4.3\">\n";
    }

    std::string Compose(const FileReport& file) const override {
        // A file with a problem gets no element, whereas one with no metric past its threshold
        // still gets an empty one.
        if (!file.problem.empty()) {
            return "";
        }
        std::ostringstream element;
        element << "  <file name=\"" << XmlAttribute(file.path) << "\">\n";
        for (const ReportedFunction& reported : file.functions) {
            for (const Metric metric : kMetrics) {
                // Each set bit gives its own error, so a function past two thresholds yields two
                // with the same line and column.
                if ((reported.past & Bit(metric)) == 0) {
                    continue;
                }
                element << "    <error line=\"" << reported.function.line << "\" column=\""
                        << reported.function.column << "\" severity=\"warning\" message=\""
                        << XmlAttribute(WarningText(reported, metric, m_settings.thresholds))
                        << "\" source=\"quillmoss." << MetricName(metric) << "\"/>\n";
            }
        }
        element << "  </file>\n";
        return std::move(element).str();
    }

    void End(const ReportSummary&) override { m_out << "</checkstyle>\n"; }

private:
    WriterSettings m_settings;
};

}  // namespace

std::unique_ptr<CStreamWriter> MakeCheckstyleWriter(std::ostream& out,
                                                    const WriterSettings& settings) {
    return std::make_unique<CCheckstyleWriter>(out, settings);
}

}  // namespace report
