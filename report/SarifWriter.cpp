// SARIF 2.1.0, as code-scanning services read it: one run, a rule per metric, a result
// for each metric past its threshold.
#include <array>
#include <sstream>
#include <string>

#include "report/TextEscape.h"
#include "report/Writers.h"

namespace report {
namespace {

// Indexed by the metric, so the texts keep the order of the enum.
constexpr std::array<std::string_view, kMetricCount> kRuleTexts{
    "The analysis's cyclomatic complexity of the function is above the threshold.",
    "The McCabe count of the function is above the threshold.",
    "The function has more lines of code than the threshold.",
    "The function has more parameters than the threshold.",
    "The function's blocks are nested deeper than the threshold.",
};

// The constructor writes everything up to the opened results array, Put adds each file's results
// and End closes what the constructor opened. Compose leaves the members unchanged, so that
// workers can call it at once; the comma between files depends on what was written before and is
// therefore left to Put.
class CSarifWriter : public CStreamWriter {
public:
    CSarifWriter(std::ostream& out, const WriterSettings& settings)
        : CStreamWriter(out), m_settings(settings) {
        m_out << "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
                 "  \"version\": \"2.1.0\",\n  \"runs\": [{\n    \"tool\": {\"driver\": {"
                 "\"name\": \"quillmoss\", \"rules\": [";
        // The rules are written in the order of kMetrics, which is that of the enum, so a rule's
        // place in this array equals Index(metric). Result writes that number as ruleIndex;
        // another order here would tie results to the wrong rule.
        for (const Metric metric : kMetrics) {
            // kCcm comes first in kMetrics and so takes no comma before it.
            m_out << (metric == Metric::kCcm ? "\n" : ",\n") << "      {\"id\": \""
                  << MetricName(metric) << "\", \"shortDescription\": {\"text\": "
                  << JsonString(kRuleTexts[Index(metric)]) << "}}";
        }
        m_out << "\n    ]}},\n    \"results\": [";
    }

    // The file's results, without the comma that Put sets before the first of them.
    std::string Compose(const FileReport& file) const override {
        std::ostringstream results;
        bool any = false;
        for (const ReportedFunction& reported : file.functions) {
            for (const Metric metric : kMetrics) {
                // A function gives one result for each bit set: a past of 3 gives two, for ccm and
                // ccn. One that is past no threshold adds nothing, whether or not warningsOnly is
                // set.
                if ((reported.past & Bit(metric)) != 0) {
                    results << (any ? ",\n" : "");
                    any = true;
                    Result(results, file, reported, metric);
                }
            }
        }
        return std::move(results).str();
    }

    void Put(const std::string& part) override {
        // A file without results must not add a comma, nor count as the first one written.
        if (!part.empty()) {
            m_out << (m_anyResult ? ",\n" : "\n") << part;
            m_anyResult = true;
        }
    }

    void End(const ReportSummary&) override {
        // With no result the array closes on the line that opened it.
        m_out << (m_anyResult ? "\n    ]\n  }]\n}\n" : "]\n  }]\n}\n");
    }

private:
    // Writes one result without a line end, as Compose and Put set the separators. The region
    // starts at the function's line and column, and its end has a line only.
    void Result(std::ostream& out, const FileReport& file, const ReportedFunction& reported,
                Metric metric) const {
        const FoundFunction& function = reported.function;
        out << "      {\"ruleId\": \"" << MetricName(metric)
            << "\", \"ruleIndex\": " << Index(metric) << ", \"level\": \"warning\", "
            << "\"message\": {\"text\": "
            << JsonString(WarningText(reported, metric, m_settings.thresholds)) << "}, "
            << "\"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": "
            << JsonString(PathUri(file.path)) << "}, \"region\": {\"startLine\": " << function.line
            << ", \"startColumn\": " << function.column << ", \"endLine\": " << function.end
            << "}}, \"logicalLocations\": [{"
            << "\"fullyQualifiedName\": " << JsonString(function.name)
            << ", \"kind\": \"function\"}]}]}";
    }

    WriterSettings m_settings;
    // Changed by Put alone, which runs for one file at a time.
    bool m_anyResult = false;
};

}  // namespace

std::unique_ptr<CStreamWriter> MakeSarifWriter(std::ostream& out, const WriterSettings& settings) {
    return std::make_unique<CSarifWriter>(out, settings);
}

}  // namespace report
