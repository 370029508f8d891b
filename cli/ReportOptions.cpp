/*
 * Reads the command line of the report mode and writes its manual, both from the one table
 * kOptions, so that what is accepted and what is documented stay together. ParseReportOptions has
 * ReadCommandLine match the arguments against the table; Apply stores each option's value, and
 * operands are collected as paths. Rules that involve several options are checked once the whole
 * line is read. Errors are passed along as text, an empty string meaning success. ReportManual
 * walks the same table for the synopsis and the option list.
 */
#include "cli/ReportOptions.h"

#include <array>
#include <cstdint>

#include "cli/OptionReading.h"
#include "cli/WholeNumber.h"
#include "manual/Page.h"

namespace cli {
namespace {

// An option added here also needs an entry in kOptions, which makes it known to the parser and the
// manual, and a case in Apply, which gives it its effect.
enum class ReportOptionId {
    kReport,
    kFormat,
    kOut,
    kThreshold,
    kWarningsOnly,
    kJobs,
    kExclude,
    kExtensions,
    kHelp
};

// One row of the table. The views must refer to text that outlives them, as the string literals
// below do.
struct ReportOptionEntry {
    ReportOptionId id;
    std::string_view name;
    std::string_view shortName;
    std::string_view valueName;  // empty for an option without a value
    std::string_view description;
};

// The order here is the order in the manual's synopsis and option list. The array size must match
// the number of rows: with too few rows the rest would be blank entries whose id is kReport, and
// with too many the code does not compile.
constexpr std::array<ReportOptionEntry, 9> kOptions{{
    {ReportOptionId::kReport, "--report", "", "",
     "Report every function of the files and folders given."},
    {ReportOptionId::kFormat, "--format", "", "F",
     "table (default), csv, json, checkstyle, sarif, warnings "
     "(path:line:col: warning: ... as compilers write them) or html (a site in --out DIR)."},
    {ReportOptionId::kOut, "--out", "", "DIR",
     "The folder of the html report: created when missing, an earlier report in it replaced "
     "whole once the new one is complete. It must be new, empty or such a report."},
    {ReportOptionId::kThreshold, "--threshold", "", "LIST",
     "Limits such as ccm=10,ccn=15,nloc=200,params=6,depth=5 (any of them; the option may "
     "be repeated). A function above one is marked, and the exit status is 1."},
    {ReportOptionId::kWarningsOnly, "--warnings-only", "", "",
     "List only the functions above a threshold."},
    {ReportOptionId::kJobs, "--jobs", "-j", "N",
     "Read N files at once (default: one per core). "
     "The output is the same for every N."},
    {ReportOptionId::kExclude, "--exclude", "", "GLOB",
     "Leave out files and folders matching GLOB (*, ?, [...]); a GLOB without '/' is matched "
     "against names, one with '/' against whole paths. May be repeated."},
    {ReportOptionId::kExtensions, "--extensions", "", "LIST",
     "The extensions of the files taken from folders (default: c,h,cc,cpp,cxx,c++,hh,hpp,"
     "hxx,h++,inl,ipp,tcc); 'none' takes files without one. Files named are always read."},
    {ReportOptionId::kHelp, "--help", "-h", "", "Print this text and exit."},
}};

// Splits at commas and drops empty items. "c,,h" gives "c", then skips the empty piece between the
// commas, then gives "h"; an empty list or "," gives no items at all.
std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> items;
    while (true) {
        // Without a further comma this is npos, and substr(0, npos) takes the whole rest as the
        // last item.
        const std::size_t comma = list.find(',');
        if (!list.substr(0, comma).empty()) {
            items.emplace_back(list.substr(0, comma));
        }
        if (comma == std::string_view::npos) {
            return items;
        }
        list.remove_prefix(comma + 1);
    }
}

// Stores one option's value in `options` and returns why it could not, or empty. It is called per
// occurrence, so a repeated --format, --out or --jobs overwrites the earlier value.
std::string Apply(const ReportOptionEntry& option, std::string_view value, ReportOptions& options) {
    const std::string quoted = std::string(option.name) + " '" + std::string(value) + "'";
    switch (option.id) {
        case ReportOptionId::kReport:
            return "";
        case ReportOptionId::kFormat: {
            const std::optional<report::ReportFormat> format = report::FormatNamed(value);
            if (!format) {
                return "unknown " + quoted +
                       ": expected table, csv, json, checkstyle, sarif, warnings or html";
            }
            options.format = *format;
            return "";
        }
        case ReportOptionId::kOut:
            // An empty `out` stands for "not given" in the checks of ParseReportOptions, so an
            // empty DIR is refused here.
            if (value.empty()) {
                return "--out needs a DIR";
            }
            options.out = value;
            return "";
        case ReportOptionId::kThreshold:
            // The same Thresholds object is passed for each occurrence, so a repeated option works
            // on what the earlier ones left.
            return report::ParseThresholds(value, options.thresholds);
        case ReportOptionId::kWarningsOnly:
            options.warningsOnly = true;
            return "";
        case ReportOptionId::kJobs: {
            const std::optional<std::uint32_t> jobs = ParseWholeNumber<std::uint32_t>(value);
            // 0 is refused because ReportOptions::jobs uses it for the default of one worker per
            // core.
            if (!jobs || *jobs == 0) {
                return "malformed " + quoted + ": expected a number of workers, at least 1";
            }
            options.jobs = *jobs;
            return "";
        }
        case ReportOptionId::kExclude:
            if (value.empty()) {
                return "--exclude needs a GLOB";
            }
            // Patterns add up over repeated options, whereas --extensions below replaces the list
            // of an earlier one.
            options.selection.excludes.emplace_back(value);
            return "";
        case ReportOptionId::kExtensions:
            options.selection.extensions = SplitList(value);
            if (options.selection.extensions.empty()) {
                return "--extensions needs at least one extension";
            }
            // Lets ".cpp" and "cpp" mean the same. Only one leading dot is taken off.
            for (std::string& extension : options.selection.extensions) {
                if (extension.starts_with('.')) {
                    extension.erase(0, 1);
                }
            }
            return "";
        case ReportOptionId::kHelp:
            options.help = true;
            return "";
    }
    return "";
}

}  // namespace

// A scan of the bare arguments that needs no parsing and reports no errors. Only the exact word
// counts, and after "--" the words are operands, so a file named --report does not select the
// mode.
bool AsksForReport(std::span<const char* const> arguments) {
    for (const char* argument : arguments) {
        const std::string_view text = argument;
        if (text == "--") {
            return false;
        }
        if (text == "--report") {
            return true;
        }
    }
    return false;
}

ReportParseResult ParseReportOptions(std::span<const char* const> arguments) {
    ReportParseResult result;
    result.error = ReadCommandLine<ReportOptionEntry>(
        arguments, kOptions, "report option", true,
        [&](const ReportOptionEntry& option, std::string_view value) {
            return Apply(option, value, result.options);
        },
        [&](std::string_view operand) {
            result.options.paths.emplace_back(operand);
            return std::string();
        });
    // The options may be partly filled here; the caller has to look at `error` before using them.
    if (!result.error.empty()) {
        return result;
    }
    // Asking for help ends the checks here, so that "--report --help" works without a PATH.
    if (result.options.help) {
        return result;
    }
    // These checks wait until the line is read, so that --out may stand before or after --format.
    // The first rule broken gives the message: html without both a path and --out is told about
    // the path.
    const bool html = result.options.format == report::ReportFormat::kHtml;
    if (result.options.paths.empty()) {
        result.error = "--report needs at least one file or folder (PATH)";
    } else if (html && result.options.out.empty()) {
        result.error = "--format html needs --out DIR, the folder to write the report into";
    } else if (!html && !result.options.out.empty()) {
        result.error = "--out DIR is for --format html; the other formats go to standard output";
    }
    return result;
}

manual::CPage ReportManual() {
    manual::CPage page;
    page.m_name = "quillmoss --report";
    page.m_summary = "every function of C and C++ files and folders";
    std::string synopsis = "quillmoss --report";
    manual::CSection options;
    options.m_heading = "OPTIONS";
    for (const ReportOptionEntry& option : kOptions) {
        // --report already opens the synopsis, and --help is left out of it; both still get their
        // item in the option list below.
        if (option.id != ReportOptionId::kReport && option.id != ReportOptionId::kHelp) {
            // The synopsis takes the short name where there is one, so of these options only
            // --jobs appears by it, as -j.
            const std::string_view name = option.shortName.empty() ? option.name : option.shortName;
            synopsis += " [" + OptionForm(option, name) + "]";
        }
        options.Item(OptionTerm(option), std::string(option.description));
    }
    page.m_synopsis = {synopsis + " PATH..."};
    page.Section("DESCRIPTION")
        .Paragraph(
            "Finds every function definition in the files named and in the C and C++ files of "
            "the folders named, and lists each with its figures: ccm, the value quillmoss gives "
            "for the function's lines; ccn, the McCabe count; nloc, its lines of code; params; "
            "depth, its deepest nesting of braces. A comment 'quillmoss: ignore' (or "
            "'quillmoss: ignore ccn nloc') in or right above a function keeps it out of the "
            "warnings.");
    page.m_sections.push_back(std::move(options));
    // Keep these in step with the exit statuses in cli/ReportRun.cpp. There a function above a
    // threshold outranks a skipped file, so a run with both ends with 1, which is why the text for
    // 3 rules out the first.
    page.Section("EXIT STATUS")
        .Item("0", "every file was reported and no function is above a threshold")
        .Item("1", "a function is above a threshold")
        .Item("2", "usage error")
        .Item("3",
              "a file was skipped, or the report could not be written (each told on standard "
              "error), and no function is above a threshold");
    page.Section("EXAMPLES")
        .Verbatim("quillmoss --report src")
        .Verbatim("quillmoss --report --format warnings --threshold ccn=15 --exclude 'test*' .")
        .Verbatim("quillmoss --report --format html --out report --threshold ccm=10 src");
    return page;
}

std::string FormatReportUsage() {
    return manual::FormatText(ReportManual());
}

}  // namespace cli
