// Made at build time from the command's two option tables, besides --help:
//
//     quillmoss-manual-pages man SECTION SOURCE OUTPUT    the man page, report mode included
//     quillmoss-manual-pages completion TEMPLATE OUTPUT   the bash completion: its word
//                                                         lists, then the function in TEMPLATE
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/Options.h"
#include "cli/ReportOptions.h"
#include "manual/Page.h"
#include "report/ReportWriter.h"

namespace {

// The command's page, with the report mode's synopsis, description, options, exit statuses and
// examples after its own.
manual::CPage WholePage() {
    manual::CPage page = cli::CommandManual();
    manual::CPage report = cli::ReportManual();
    for (std::string& form : page.m_synopsis) {
        // The command's own page has just a short form for report mode. The prefix finds it, and
        // the report page's first form, which must exist, takes its place.
        if (form.starts_with("quillmoss --report")) {
            form = report.m_synopsis.front();
        }
    }
    // `report` is a local copy, so its sections can be moved out. New headings keep them apart
    // from the command's: OPTIONS becomes REPORT OPTIONS.
    for (manual::CSection& section : report.m_sections) {
        section.m_heading =
            section.m_heading == "DESCRIPTION" ? "REPORT MODE" : "REPORT " + section.m_heading;
        page.m_sections.push_back(std::move(section));
    }
    return page;
}

// Joins the option names with single spaces. Completion puts the result between single quotes in
// the bash text, so a name must hold none.
std::string Names(const manual::CPage& page) {
    std::string names;
    for (const manual::COptionForm& form : manual::OptionForms(page)) {
        names += (names.empty() ? "" : " ") + form.m_name;
    }
    return names;
}

// An empty result means failure and makes main return 1; a finished text starts with a fixed line
// and so is never empty.
std::string Completion(const char* templatePath) {
    std::ifstream in(templatePath);
    std::stringstream function;
    function << in.rdbuf();
    // A template that could not be opened has left `in` in a failed state.
    if (!in) {
        std::fprintf(stderr, "quillmoss-manual-pages: cannot read '%s'\n", templatePath);
        return "";
    }
    const manual::CPage command = cli::CommandManual();
    const manual::CPage report = cli::ReportManual();
    std::string formats;
    for (const std::string_view name : report::FormatNames()) {
        formats += (formats.empty() ? "" : " ") + std::string(name);
    }
    std::string values;
    // When both pages give an option of the same name a value, two entries are written, and bash
    // keeps the later one, the report's.
    for (const manual::CPage* page : {&command, &report}) {
        for (const manual::COptionForm& form : manual::OptionForms(*page)) {
            if (!form.m_value.empty()) {
                values += " [" + form.m_name + "]=" + form.m_value;
            }
        }
    }
    return "# bash completion for quillmoss, made from its option tables.\n"
           "_quillmoss_command_options='" +
           Names(command) + "'\n_quillmoss_report_options='" + Names(report) +
           "'\n_quillmoss_formats='" + formats + "'\ndeclare -gA _quillmoss_option_values=(" +
           values + " )\n\n" + function.str();
}

}  // namespace

int main(int argc, char** argv) {
    // Without arguments argv[1] is null, which a string_view cannot be made from.
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "man" && argc == 5) {
        return manual::WriteBuildFile(argv[0], argv[4],
                                      manual::FormatRoff(WholePage(), argv[2], argv[3]));
    }
    if (what == "completion" && argc == 4) {
        const std::string completion = Completion(argv[2]);
        return completion.empty() ? 1 : manual::WriteBuildFile(argv[0], argv[3], completion);
    }
    // A wrong word or argument count ends here with 2, before any file is written.
    std::fputs(
        "usage: quillmoss-manual-pages man SECTION SOURCE OUTPUT | completion TEMPLATE OUTPUT\n",
        stderr);
    return 2;
}
