/*
 * Turns the command line into an Options value and builds the manual from the same option table,
 * so that the two agree on names and values. ParseOptions walks the arguments, finds each option
 * in the table and lets Apply check and store its value; rules that involve several options are
 * checked once all arguments are read. Errors come back as text, and an empty text means success.
 * StudioManual adds the script section, and FormatUsage renders the page for --help.
 */
#include "studio/Options.h"

#include <array>
#include <charconv>
#include <system_error>

#include "manual/Page.h"
#include "studio/Script.h"

namespace studio {
namespace {

// Row order is the order in the manual. An empty value name marks an option that takes no value,
// and the parser relies on that. A new option needs an OptionId, a row, a larger array size and a
// case in Apply.
constexpr std::array<OptionEntry, 10> kOptions{{
    {OptionId::kRegister, "--register", "MODULE",
     "First register the add-in module MODULE (its DllRegisterServer), as the "
     "IDE does with an add-in the user picks."},
    {OptionId::kAddIn, "--addin", "PROGID",
     "Load the add-in registered under PROGID (default: Quillmoss.DSAddIn.1)."},
    {OptionId::kOut, "--out", "DIR",
     "DIR stands for drive C: of the add-in's run (default: the working "
     "directory)."},
    {OptionId::kSelect, "--select", "FIRST-LAST",
     "Select lines FIRST to LAST (1-based, inclusive) of FILE."},
    {OptionId::kSelectAll, "--select-all", "", "Select the whole of FILE."},
    {OptionId::kRun, "--run", "COMMAND", "Run COMMAND, as a click on its button does."},
    {OptionId::kScript, "--script", "SCRIPT",
     "Then read commands from SCRIPT ('-': standard input), one per line; "
     "without --run and --script they are read from standard input."},
    {OptionId::kSnapshots, "--snapshots", "DIR",
     "Without a display, save the picture of each dialog as DIR/dialog-N.png."},
    {OptionId::kNoDebugger, "--no-debugger", "",
     "Run as an IDE without a debugger object: add-ins get no debugger "
     "events."},
    {OptionId::kHelp, "--help", "", "Print this text and exit."},
}};

// "-h" is not in the table; it is matched here as a second name of the --help row, and
// StudioManual prints it in front of that row. The pointer refers to the constant table, so it
// stays valid.
const OptionEntry* FindOption(std::string_view name) {
    for (const OptionEntry& option : kOptions) {
        if (name == option.name || (option.id == OptionId::kHelp && name == "-h")) {
            return &option;
        }
    }
    return nullptr;
}

std::optional<unsigned long> ParseNumber(std::string_view text) {
    unsigned long number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text has to be one number: "12a" stops before its end, "+5" and " 5" do not start
    // with a digit, and a value too large for unsigned long sets the error.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

// Stores the value of `option`; returns a usage error, or empty.
std::string Apply(const OptionEntry& option, std::string_view value, Options& options) {
    // Both "--out" as the last argument and "--out=" arrive here with an empty value and get the
    // same message.
    if (!option.valueName.empty() && value.empty()) {
        return std::string(option.name) + " needs a value (" + std::string(option.valueName) + ")";
    }
    switch (option.id) {
        case OptionId::kRegister:
            options.registerModule = value;
            break;
        case OptionId::kAddIn:
            options.addIn = value;
            break;
        case OptionId::kOut:
            options.outDirectory = value;
            break;
        case OptionId::kSelect:
            // The text has to be checked here, because the caller sees only whether Apply returned
            // an error.
            options.select = ParseLineSpan(value);
            if (!options.select) {
                return "malformed --select '" + std::string(value) +
                       "': expected FIRST-LAST with 1 <= FIRST <= LAST, e.g. 5-20";
            }
            break;
        case OptionId::kSelectAll:
            options.selectAll = true;
            break;
        case OptionId::kRun:
            options.run = value;
            break;
        case OptionId::kScript:
            options.script = value;
            break;
        case OptionId::kSnapshots:
            options.snapshots = value;
            break;
        case OptionId::kNoDebugger:
            options.noDebugger = true;
            break;
        case OptionId::kHelp:
            options.help = true;
            break;
    }
    return "";
}

}  // namespace

std::optional<LineSpan> ParseLineSpan(std::string_view text) {
    // The first dash splits the text: "5-20" gives 5 and 20. "5-6-7" leaves "6-7" as the second
    // half, which ParseNumber refuses, and "-3" leaves an empty first half.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<unsigned long> first = ParseNumber(text.substr(0, dash));
    const std::optional<unsigned long> last = ParseNumber(text.substr(dash + 1));
    // Checking only the first number for zero is enough, since the last may not be smaller. "7-7"
    // is valid and means a single line.
    if (!first || !last || *first == 0 || *first > *last) {
        return std::nullopt;
    }
    return LineSpan{*first, *last};
}

// Parsing stops at the first error, and the options read up to then stay in the result, so a
// caller has to look at the error before using them. When an option is repeated, the later value
// replaces the earlier one.
ParseResult ParseOptions(std::span<const char* const> arguments) {
    ParseResult result;
    Options& options = result.options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        // A lone "-" is too short to be an option and counts as FILE. FILE may stand before,
        // between or after the options.
        if (argument.size() < 2 || argument[0] != '-') {
            if (!options.file.empty()) {
                result.error = "only one FILE may be given ('" + options.file + "' and '" +
                               std::string(argument) + "')";
                return result;
            }
            options.file = argument;
            continue;
        }
        // "--name=value" and "--name value" are the same.
        const std::size_t equals = argument.find('=');
        // Without an equals sign the position is npos, and the name is the whole argument.
        const std::string_view name = argument.substr(0, equals);
        const OptionEntry* option = FindOption(name);
        if (option == nullptr) {
            result.error = "unknown option '" + std::string(name) + "'";
            return result;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            // Has to be decided here: Apply gets just the value and could not tell "--help=" from
            // "--help".
            if (option->valueName.empty()) {
                result.error = "option '" + std::string(name) + "' takes no value";
                return result;
            }
            value = argument.substr(equals + 1);
        } else if (!option->valueName.empty() && index + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, which lets "--script -" name
            // standard input. It also means that "--out --help" stores "--help" as the directory.
            value = arguments[++index];
        }
        result.error = Apply(*option, value, options);
        if (!result.error.empty()) {
            return result;
        }
    }
    // Checked after the loop because FILE may follow the selection options, as in "--select 5-20
    // main.cpp".
    if ((options.select || options.selectAll) && options.file.empty()) {
        result.error = "--select and --select-all need a FILE";
    } else if (options.select && options.selectAll) {
        result.error = "--select and --select-all cannot both be given";
    }
    return result;
}

manual::CPage StudioManual() {
    manual::CPage page;
    page.m_name = "quillmoss-studio";
    page.m_summary = "the IDE that the Quillmoss add-in runs in, simulated";
    page.m_synopsis = {
        "quillmoss-studio [--register MODULE] [--addin PROGID] [--out DIR] "
        "[FILE [--select FIRST-LAST | --select-all]] [--run COMMAND] [--script SCRIPT] "
        "[--snapshots DIR] [--no-debugger]",
        "quillmoss-studio --help"};
    page.Section("DESCRIPTION")
        .Paragraph(
            "Loads the add-in through the registry as the IDE does, connects it, opens FILE as "
            "the active text document, selects text in it and runs COMMAND by name. Then reads "
            "script commands (see below). Dialogs are real windows when there is a display; "
            "without one each dialog's caption and text are printed and it is closed as by "
            "Enter. Everything is answered on standard output; the exit status is 1 when "
            "anything failed, 2 for a bad command line.");
    manual::CSection& options = page.Section("OPTIONS");
    for (const OptionEntry& option : kOptions) {
        // The heading of an item is put together from the table: "--out DIR", "--select-all" or
        // "-h, --help".
        std::string form = option.id == OptionId::kHelp ? "-h, " : "";
        form += std::string(option.name);
        if (!option.valueName.empty()) {
            form += " " + std::string(option.valueName);
        }
        options.Item(form, std::string(option.description));
    }
    page.m_sections.push_back(ScriptSection());
    return page;
}

std::string FormatUsage() {
    return manual::FormatText(StudioManual());
}

}  // namespace studio
