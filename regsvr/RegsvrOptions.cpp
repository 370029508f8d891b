/*
 * Turns the command line into option flags and a path, and builds the manual page, both from one
 * option table. The parser sets flags through the member pointers in that table, then checks how
 * flags and paths combine once the arguments are read. The manual lists the same rows in order,
 * and the help text is that page formatted, so a new row reaches parsing and help together. The
 * usage lines are written by hand and do not follow the table.
 */
#include "regsvr/RegsvrOptions.h"

#include <string_view>

#include "manual/Page.h"

namespace regsvr {
namespace {

struct COption {
    const char* m_short;  // empty: none
    const char* m_long;
    bool CRegsvrOptions::*m_flag;
    const char* m_help;
};

const COption kOptions[] = {
    {"-u", "--unregister", &CRegsvrOptions::m_unregister,
     "call DllUnregisterServer instead of DllRegisterServer"},
    {"-s", "--silent", &CRegsvrOptions::m_silent,
     "print nothing on success (failures still go to standard error)"},
    {"", "--list", &CRegsvrOptions::m_list,
     "print the registry entries of PATH in .reg form; loads nothing"},
    {"-h", "--help", &CRegsvrOptions::m_help, "print this help"},
};

}  // namespace

// Options may stand before or after the path. On failure, options may already hold some flags and
// a path, so it is not fit for use.
bool ParseRegsvrOptions(int argc, const char* const* argv, CRegsvrOptions& options,
                        std::string& error) {
    bool paths = false;
    int named = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!paths && argument == "--") {
            paths = true;
            continue;
        }
        // A lone - is taken as a path, as is what follows --, so "-- -u" names a file called -u.
        // Empty arguments also go to the path, which keeps them from matching the empty short name
        // of --list.
        if (!paths && argument.size() > 1 && argument.front() == '-') {
            const COption* found = nullptr;
            for (const COption& option : kOptions) {
                if (argument == option.m_short || argument == option.m_long) {
                    found = &option;
                }
            }
            if (found == nullptr) {
                error = "unknown option '" + std::string(argument) + "'";
                return false;
            }
            options.*(found->m_flag) = true;
            continue;
        }
        // A later path overwrites an earlier one; the count is what lets the check below reject
        // the command line.
        options.m_path = argument;
        ++named;
    }
    // Help wins over the checks below, so -h needs no path and may stand beside --list -u; an
    // unknown option has already failed by then.
    if (options.m_help) {
        return true;
    }
    if (options.m_list && (options.m_unregister || options.m_silent)) {
        error = "--list goes with neither -u nor -s";
        return false;
    }
    if (named != 1) {
        error = named == 0 ? "no library named" : "more than one library named";
        return false;
    }
    return true;
}

std::string RegsvrSynopsis() {
    return "usage: quillmoss-regsvr [-u] [-s] PATH\n"
           "       quillmoss-regsvr --list PATH\n";
}

manual::CPage RegsvrManual() {
    manual::CPage page;
    page.m_name = "quillmoss-regsvr";
    page.m_summary = "register a COM server library in Quillmoss's registry";
    page.m_synopsis = {"quillmoss-regsvr [-u] [-s] PATH", "quillmoss-regsvr --list PATH",
                       "quillmoss-regsvr --help"};
    page.Section("DESCRIPTION")
        .Paragraph(
            "Loads the COM server library PATH and calls its DllRegisterServer (or "
            "DllUnregisterServer), which writes (or removes) its entries in the registry.");
    manual::CSection& options = page.Section("OPTIONS");
    for (const COption& option : kOptions) {
        // Gives "-u, --unregister" for a row with both names and just "--list" where the short one
        // is empty.
        const std::string names = *option.m_short != '\0' ? std::string(option.m_short) + ", " : "";
        options.Item(names + option.m_long, option.m_help);
    }
    page.Section("FILES").Item(
        "$QUILLMOSS_REGISTRY",
        "the registry, one text file in the .reg export format (REGEDIT4); when the "
        "variable is not set, $XDG_CONFIG_HOME/quillmoss/registry.reg "
        "(~/.config/quillmoss/registry.reg)");
    page.Section("EXIT STATUS")
        .Item("0", "success")
        .Item("1", "the call failed (or the registry cannot be read)")
        .Item("2", "a malformed command line")
        .Item("3", "the library cannot be loaded or lacks the function");
    page.Section("EXAMPLES")
        .Paragraph(
            "The add-in that comes with Quillmoss is Quillmoss.so in its private library folder "
            "(dpkg -L quillmoss | grep Quillmoss.so):")
        .Verbatim("quillmoss-regsvr /usr/lib/x86_64-linux-gnu/quillmoss/Quillmoss.so")
        .Verbatim("quillmoss-regsvr --list Quillmoss.so")
        .Verbatim("QUILLMOSS_REGISTRY=/tmp/registry.reg quillmoss-regsvr -u Quillmoss.so");
    return page;
}

std::string RegsvrUsage() {
    return manual::FormatText(RegsvrManual());
}

}  // namespace regsvr
