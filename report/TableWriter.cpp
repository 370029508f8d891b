// A table for people: the figures, the function's name cut to its column, and where it is.
// A figure past its threshold is marked with '*'.
#include <iomanip>
#include <sstream>
#include <string>

#include "report/Writers.h"

namespace report {
namespace {

constexpr std::size_t kNameWidth = 40;
constexpr int kFigureWidth = 7;

// A name wider than its column keeps its end, where the function's own name is, and loses
// the start of its qualification: "...Outer::Inner::Run".
std::string CutName(const std::string& name) {
    if (name.size() <= kNameWidth) {
        return name;
    }
    std::size_t from = name.size() - (kNameWidth - 3);
    // Do not start inside a UTF-8 sequence.
    while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) {
        ++from;
    }
    return "..." + name.substr(from);
}

class CTableWriter : public CStreamWriter {
public:
    CTableWriter(std::ostream& out, const WriterSettings& settings)
        : CStreamWriter(out), m_settings(settings) {
        // Each heading stands over its figures' last digit, before the column of marks.
        for (const Metric metric : kMetrics) {
            m_out << std::setw(kFigureWidth - 1) << MetricName(metric) << ' ';
        }
        m_out << "  " << std::left << std::setw(static_cast<int>(kNameWidth)) << "function"
              << std::right << "  location\n";
    }

    std::string Compose(const FileReport& file) const override {
        std::ostringstream rows;
        for (const ReportedFunction& reported : file.functions) {
            if (!Listed(reported, m_settings)) {
                continue;
            }
            const FoundFunction& function = reported.function;
            for (const Metric metric : kMetrics) {
                const bool past = (reported.past & Bit(metric)) != 0;
                rows << std::setw(kFigureWidth - 1) << function.figures[Index(metric)]
                     << (past ? '*' : ' ');
            }
            rows << "  " << std::left << std::setw(static_cast<int>(kNameWidth))
                 << CutName(function.name) << std::right << "  " << file.path << ':'
                 << function.line << '\n';
        }
        return std::move(rows).str();
    }

    void End(const ReportSummary& summary) override {
        m_out << summary.functions << (summary.functions == 1 ? " function" : " functions")
              << " in " << summary.files - summary.skipped
              << (summary.files - summary.skipped == 1 ? " file" : " files");
        if (m_settings.thresholds.Any()) {
            m_out << ", " << summary.past << " past a threshold";
        }
        if (summary.skipped > 0) {
            m_out << ", " << summary.skipped << " skipped";
        }
        m_out << '\n';
    }

private:
    WriterSettings m_settings;
};

}  // namespace

std::unique_ptr<CStreamWriter> MakeTableWriter(std::ostream& out, const WriterSettings& settings) {
    return std::make_unique<CTableWriter>(out, settings);
}

}  // namespace report
