/*
 * Reads the command line into an Options value and builds the --help text, both from one table.
 * ReadCommandLine splits the words and looks each option up; ParseOptions hands it Apply, which
 * checks and stores one value, and a second callback that keeps the one FILE. The first error
 * stops the reading, and a read without errors goes on to the check that at most one of --lines,
 * --function and --line was given. CommandManual walks the same table for the synopsis and the
 * OPTIONS section.
 */
#include "cli/Options.h"

#include <array>

#include "cli/OptionReading.h"
#include "cli/WholeNumber.h"
#include "manual/Page.h"

namespace cli {
namespace {

// Table order is the order in the synopsis and under OPTIONS. A new entry needs a larger array
// size, an OptionId and a case in Apply. The descriptions repeat numbers set elsewhere: the 60
// seconds of kDefaultWaitSeconds, the 100 levels and 8,000 nodes of the layout warning; a change
// there does not reach this text.
constexpr std::array<OptionEntry, 12> kOptions{{
    {OptionId::kOut, "--out", "", "DIR",
     "Write the files into DIR, which stands for the root of drive C: (default: the "
     "working directory). DIR must exist and be writable."},
    {OptionId::kLines, "--lines", "", "FIRST-LAST",
     "Analyse only lines FIRST to LAST of the input (1-based, inclusive), as they would be "
     "selected in an editor."},
    {OptionId::kFunction, "--function", "", "NAME",
     "Analyse the function NAME of a whole file, as --report finds it: its qualified name "
     "or the end of it (Run, CParser::Run). A NAME that fits several lists them."},
    {OptionId::kLine, "--line", "", "N", "Analyse the function of a whole file that holds line N."},
    {OptionId::kWait, "--wait", "", "SECONDS",
     "Wait at most SECONDS for dot to draw graph.png, and the labelled pictures with it "
     "(default: 60). When the time is up, dot is stopped and no picture is left half "
     "drawn."},
    {OptionId::kNoPicture, "--no-picture", "", "",
     "Do not start dot: write nodes.txt, tree.txt and output.dot (and flow.dot with "
     "--labelled), and no picture."},
    {OptionId::kFastLayout, "--fast-layout", "", "",
     "Ask dot for a quicker horizontal placement (-Gnslimit=10). Most pictures come out the "
     "same; a graph nested 100 levels deep is drawn in 4 seconds instead of 21, one nested "
     "130 levels deep in 8 instead of minutes. Before starting dot, quillmoss warns of "
     "minutes when the graph is nested 100 or more levels deep (unless this option is "
     "given) or has 8,000 nodes or more."},
    {OptionId::kNoDumps, "--no-dumps", "", "",
     "Do not write nodes.txt and tree.txt, which can take gigabytes for deeply nested "
     "code; those of an earlier run are removed."},
    {OptionId::kDialog, "--dialog", "", "",
     "After the run, show the value in the result dialog on the desktop (the message 'Select "
     "a function' for empty input) and wait until it is closed. Without a display a line "
     "on standard error says so, and the rest is done as without this option."},
    {OptionId::kDialogPng, "--dialog-png", "", "FILE",
     "After the run, paint the result dialog (or the message for empty input) into FILE as "
     "a PNG picture, without any display."},
    {OptionId::kLabelled, "--labelled", "", "[=png]",
     "Also write the labelled flow graph, drawn as a reader would draw it: flow.dot, and "
     "through dot flow.svg (with =png flow.png too). Each node shows its text and lines "
     "(diamonds for if, while and switch, boxes for blocks, rounded boxes for do loops, a "
     "double circle for the exit), an if's edges read true and false, loops' back edges "
     "are dashed, a switch's edges carry their cases, and the title names the function and "
     "the value. In the SVG each node's tooltip tells its lines and it links to #L<line>. "
     "Without this option, flow.* of an earlier run are removed. --wait, --no-picture and "
     "--fast-layout apply to these pictures too."},
    {OptionId::kHelp, "--help", "-h", "", "Print this text and exit."},
}};

// Stores the value of `option`; returns a usage error, or empty.
std::string Apply(const OptionEntry& option, std::string_view value, Options& options) {
    // Built from the table's long name: `--wait abc` becomes "--wait 'abc'" in the messages below.
    const std::string quoted = std::string(option.name) + " '" + std::string(value) + "'";
    switch (option.id) {
        case OptionId::kOut:
            // The reader lets an empty value through, as in `--out=`. Stored, it would mean the
            // working directory, as if the option were absent.
            if (value.empty()) {
                return "--out needs a directory";
            }
            options.outDirectory = value;
            return "";
        case OptionId::kLines:
            options.lines = ParseLineRange(value);
            return options.lines ? "" : "malformed " + quoted + ": expected FIRST-LAST, e.g. 5-20";
        case OptionId::kFunction:
            // An empty name has to be refused: ParseOptions takes an empty `function` as not given
            // when it counts the picks.
            if (value.empty()) {
                return "--function needs a NAME";
            }
            options.function = value;
            return "";
        case OptionId::kLine:
            options.line = ParseWholeNumber<std::uint64_t>(value);
            if (!options.line || *options.line == 0) {
                return "malformed " + quoted + ": expected a line number, from 1";
            }
            return "";
        case OptionId::kWait: {
            const std::optional<std::uint32_t> seconds = ParseWholeNumber<std::uint32_t>(value);
            if (!seconds) {
                return "malformed " + quoted + ": expected a whole number of seconds";
            }
            options.waitSeconds = *seconds;
            return "";
        }
        case OptionId::kNoPicture:
            options.noPicture = true;
            return "";
        case OptionId::kNoDumps:
            options.noDumps = true;
            return "";
        case OptionId::kDialog:
            options.dialog = true;
            return "";
        case OptionId::kDialogPng:
            if (value.empty()) {
                return "--dialog-png needs a file";
            }
            options.dialogPng = value;
            return "";
        case OptionId::kFastLayout:
            options.fastLayout = true;
            return "";
        case OptionId::kLabelled:
            // Both `--labelled` and `--labelled=` arrive as an empty value. In `--labelled png`
            // the word png is not the value but an operand, the FILE.
            if (!value.empty() && value != "png") {
                return "malformed " + quoted + ": expected --labelled or --labelled=png";
            }
            options.labelled = true;
            // Assigned each time, so the last use counts: `--labelled=png --labelled` leaves this
            // false.
            options.labelledPng = value == "png";
            return "";
        case OptionId::kHelp:
            // Just a flag: reading goes on, so a bad option after --help is still a usage error.
            options.help = true;
            return "";
    }
    // Each OptionId returns above. Without a default case a compiler can warn about a new id that
    // has no case.
    return "";
}

}  // namespace

std::span<const OptionEntry> OptionTable() {
    return kOptions;
}

ParseResult ParseOptions(std::span<const char* const> arguments) {
    ParseResult result;
    // Kept apart from options.input, whose default "-" could not be told from a "-" the user gave.
    std::optional<std::string> file;
    // OptionEntry is named because it cannot be deduced from the array. With `false`, short
    // options carry no glued value: `-hx` is unknown as a whole.
    result.error = ReadCommandLine<OptionEntry>(
        arguments, kOptions, "option", false,
        [&](const OptionEntry& option, std::string_view value) {
            return Apply(option, value, result.options);
        },
        [&](std::string_view operand) -> std::string {
            // A lone "-" is an operand too, so `- a.c` is refused as two files.
            if (file) {
                return "only one FILE may be given ('" + *file + "' and '" + std::string(operand) +
                       "')";
            }
            file = operand;
            return "";
        });
    // The options hold what was read before the error, so they count only when `error` is empty.
    if (!result.error.empty()) {
        return result;
    }
    const int picks = (result.options.lines ? 1 : 0) + (result.options.function.empty() ? 0 : 1) +
                      (result.options.line ? 1 : 0);
    if (picks > 1) {
        result.error = "--lines, --function and --line each pick the text; give one of them";
        return result;
    }
    if (file) {
        result.options.input = *file;
    }
    return result;
}

// Feeds --help, the man page and the completion list alike, so a new option reaches all three
// through the table.
manual::CPage CommandManual() {
    manual::CPage page;
    page.m_name = "quillmoss";
    page.m_summary = "cyclomatic complexity and flow graph of one C or C++ function";
    std::string synopsis = "quillmoss";
    manual::CSection options;
    options.m_heading = "OPTIONS";
    // One pass makes both the synopsis and the OPTIONS items, which is why that section is filled
    // before DESCRIPTION exists and added after it.
    for (const OptionEntry& option : kOptions) {
        // --help has a synopsis form of its own. The others appear as [--out DIR] or
        // [--labelled[=png]].
        if (option.id != OptionId::kHelp) {
            synopsis += " [" + OptionForm(option, option.name) + "]";
        }
        options.Item(OptionTerm(option), std::string(option.description));
    }
    // The man page generator finds the second form by its start, "quillmoss --report", and puts
    // the full report synopsis there; with another start the short form would stay.
    page.m_synopsis = {synopsis + " [FILE | -]", "quillmoss --report [OPTIONS] PATH...",
                       "quillmoss --help"};
    page.Section("DESCRIPTION")
        .Paragraph(
            "Reads the text of one function from FILE, or from standard input when FILE is '-' "
            "or not given, builds its control-flow graph, prints its cyclomatic complexity and "
            "has Graphviz dot draw the graph. The value is the last word of the output; on a "
            "terminal it is red when it is above 10 (unless NO_COLOR is set). The analysis "
            "works line by line: keep each if, while, do and switch header on a line of its "
            "own.")
        .Paragraph(
            "With --report, quillmoss lists every function of whole files and folders instead; "
            "that mode has options of its own (quillmoss --report --help).");
    page.m_sections.push_back(std::move(options));
    // This section and those below are plain literals, tied to no table: a change to the files or
    // exit statuses has to be repeated here.
    page.Section("FILES written (into DIR)")
        .Item("nodes.txt", "the nodes the parser found")
        .Item("tree.txt", "the nodes with their links in the flow graph")
        .Item("output.dot", "the flow graph in Graphviz DOT")
        .Item("graph.png",
              "the picture dot draws from output.dot; absent when dot is missing, fails or "
              "runs out of time")
        .Item("flow.dot", "with --labelled: the labelled flow graph in Graphviz DOT")
        .Item("flow.svg", "with --labelled: the picture dot draws from flow.dot")
        .Item("flow.png", "with --labelled=png: the same picture as PNG")
        .Paragraph(
            "Each file is written under a temporary name and all are put in place together, "
            "replacing those of an earlier run, once they are complete. Runs into the same DIR "
            "wait for each other. When the files would not fit into the free space, nothing is "
            "written; above 100 MB their size is told first.");
    page.Section("EXIT STATUS")
        .Item("0",
              "the value was printed and the files written (even when graph.png could not be "
              "drawn: a line on standard error says why)")
        .Item("1",
              "nothing was done, and no file in DIR was touched: unreadable FILE, unusable DIR, "
              "a --lines range outside the text, empty input, files that cannot be written or "
              "would not fit, out of memory")
        .Item("2", "usage error; no file in DIR was touched")
        .Item("3", "the files were written, but the value could not be written to standard output")
        .Paragraph(
            "On SIGTERM, SIGINT, SIGHUP and SIGPIPE quillmoss stops dot, removes what it has not "
            "finished writing, and ends by that signal.");
    page.Section("EXAMPLES")
        .Verbatim("quillmoss examples/while.c")
        .Verbatim("quillmoss --out /tmp/graph --lines 12-40 src/parser.cpp")
        .Verbatim("sed -n 12,40p src/parser.cpp | quillmoss --wait 300")
        .Verbatim("quillmoss --function CParser::Parse src/parser.cpp")
        .Verbatim("quillmoss --labelled=png examples/nested.cpp");
    return page;
}

std::string FormatUsage() {
    // The plain-text form of the command's page alone; the man page adds the report mode's
    // sections to it.
    return manual::FormatText(CommandManual());
}

}  // namespace cli
