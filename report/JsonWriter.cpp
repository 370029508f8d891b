// {"files": [{"path": P, "functions": [{"name": N, "start": S, ...}]}]}, one function a line.
#include <sstream>

#include "report/TextEscape.h"
#include "report/Writers.h"

namespace report {
namespace {

// Once the constructor has written the opening, Put must run before End and on one thread at a
// time, because both use m_files. Compose may run on several threads at once, as it reads only its
// argument and the settings and builds the text in a stream of its own.
class CJsonWriter : public CStreamWriter {
public:
    CJsonWriter(std::ostream& out, const WriterSettings& settings)
        : CStreamWriter(out), m_settings(settings) {
        m_out << "{\"files\": [";
    }

    // The file's object, without the comma that Put sets between two of them.
    std::string Compose(const FileReport& file) const override {
        // An empty text makes Put write nothing, so a file with a problem leaves neither an object
        // nor a comma.
        if (!file.problem.empty()) {
            return "";
        }
        std::ostringstream object;
        bool any = false;
        for (const ReportedFunction& reported : file.functions) {
            if (!Listed(reported, m_settings)) {
                continue;
            }
            // The object is opened only at the first function listed, so that a file with none can
            // still end up as an empty text.
            if (!any) {
                object << "  {\"path\": " << JsonString(file.path) << ", \"functions\": [";
            }
            object << (any ? ",\n" : "\n");
            any = true;
            Function(object, reported);
        }
        // With no function listed, the file still appears with an empty array, unless only
        // warnings are wanted: then the empty text leaves it out.
        if (any) {
            object << "\n  ]}";
        } else if (!m_settings.warningsOnly) {
            object << "  {\"path\": " << JsonString(file.path) << ", \"functions\": []}";
        }
        return std::move(object).str();
    }

    void Put(const std::string& part) override {
        if (!part.empty()) {
            // Counts only the parts that are written, so a skipped first file does not leave a
            // comma in front of the second.
            m_out << (m_files++ == 0 ? "\n" : ",\n") << part;
        }
    }

    // With no part written the brackets close on the opening's line, giving {"files": []}.
    void End(const ReportSummary&) override { m_out << (m_files == 0 ? "]}\n" : "\n]}\n"); }

private:
    static void Function(std::ostream& out, const ReportedFunction& reported) {
        const FoundFunction& function = reported.function;
        out << "    {\"name\": " << JsonString(function.name) << ", \"start\": " << function.start
            << ", \"line\": " << function.line << ", \"end\": " << function.end;
        for (const Metric metric : kMetrics) {
            out << ", \"" << MetricName(metric) << "\": " << function.figures[Index(metric)];
        }
        out << ", \"past\": [";
        bool first = true;
        for (const Metric metric : kMetrics) {
            // A past of 5 has bits 0 and 2 set, which gives ["ccm", "nloc"].
            if ((reported.past & Bit(metric)) != 0) {
                out << (first ? "" : ", ") << '"' << MetricName(metric) << '"';
                first = false;
            }
        }
        out << "]}";
    }

    WriterSettings m_settings;
    std::size_t m_files = 0;
};

}  // namespace

std::unique_ptr<CStreamWriter> MakeJsonWriter(std::ostream& out, const WriterSettings& settings) {
    return std::make_unique<CJsonWriter>(out, settings);
}

}  // namespace report
