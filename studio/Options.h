// The command line of quillmoss-studio: one table of options, the parser that reads it
// and the usage text made from it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "manual/Page.h"

namespace studio {

enum class OptionId {
    kRegister,
    kAddIn,
    kOut,
    kSelect,
    kSelectAll,
    kRun,
    kScript,
    kSnapshots,
    kNoDebugger,
    kHelp,
};

struct OptionEntry {
    OptionId id;
    std::string_view name;       // "--out"
    std::string_view valueName;  // "DIR", or empty for an option without a value
    std::string_view description;
};

// The add-in that is loaded when --addin is not given.
inline constexpr std::string_view kDefaultAddIn = "Quillmoss.DSAddIn.1";

struct LineSpan {
    unsigned long first = 1;
    unsigned long last = 1;
};

struct Options {
    std::string registerModule;  // empty: nothing is registered
    std::string addIn{kDefaultAddIn};
    std::string outDirectory;  // empty: the working directory
    std::string file;          // empty: no document is open
    std::optional<LineSpan> select;
    bool selectAll = false;
    std::string run;        // empty: no command is run from the command line
    std::string script;     // "-": standard input; empty: none
    std::string snapshots;  // empty: dialogs are not saved
    bool noDebugger = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // a usage error; empty when the command line is good
};

// "FIRST-LAST", decimal, 1 <= FIRST <= LAST; nothing otherwise.
std::optional<LineSpan> ParseLineSpan(std::string_view text);

// `arguments` excludes the program name.
ParseResult ParseOptions(std::span<const char* const> arguments);

// The manual, and its text as --help prints it.
manual::CPage StudioManual();
std::string FormatUsage();

}  // namespace studio
