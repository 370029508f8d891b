// {"files": [{"path": P, "functions": [{"name": N, "start": S, ...}]}]}, one function a line.
#include "report/TextEscape.h"
#include "report/Writers.h"

namespace report {
namespace {

class CJsonWriter : public CReportWriter {
public:
    CJsonWriter(std::ostream& out, const WriterSettings& settings)
        : m_out(out), m_settings(settings) {
        m_out << "{\"files\": [";
    }

    void File(const FileReport& file) override {
        if (!file.problem.empty()) {
            return;
        }
        bool any = false;
        for (const ReportedFunction& reported : file.functions) {
            if (!Listed(reported, m_settings)) {
                continue;
            }
            if (!any) {
                m_out << (m_files++ == 0 ? "\n" : ",\n") << "  {\"path\": " << JsonString(file.path)
                      << ", \"functions\": [";
            }
            m_out << (any ? ",\n" : "\n");
            any = true;
            Function(reported);
        }
        if (any) {
            m_out << "\n  ]}";
        } else if (!m_settings.warningsOnly) {
            m_out << (m_files++ == 0 ? "\n" : ",\n") << "  {\"path\": " << JsonString(file.path)
                  << ", \"functions\": []}";
        }
    }

    void End(const ReportSummary&) override { m_out << (m_files == 0 ? "]}\n" : "\n]}\n"); }

private:
    void Function(const ReportedFunction& reported) {
        const FoundFunction& function = reported.function;
        m_out << "    {\"name\": " << JsonString(function.name) << ", \"start\": " << function.start
              << ", \"line\": " << function.line << ", \"end\": " << function.end;
        for (const Metric metric : kMetrics) {
            m_out << ", \"" << MetricName(metric) << "\": " << function.figures[Index(metric)];
        }
        m_out << ", \"past\": [";
        bool first = true;
        for (const Metric metric : kMetrics) {
            if ((reported.past & Bit(metric)) != 0) {
                m_out << (first ? "" : ", ") << '"' << MetricName(metric) << '"';
                first = false;
            }
        }
        m_out << "]}";
    }

    std::ostream& m_out;
    WriterSettings m_settings;
    std::size_t m_files = 0;
};

}  // namespace

std::unique_ptr<CReportWriter> MakeJsonWriter(std::ostream& out, const WriterSettings& settings) {
    return std::make_unique<CJsonWriter>(out, settings);
}

}  // namespace report
