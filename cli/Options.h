// The command line of quillmoss: one table of options, the parser that reads it and the
// usage text made from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/LineSelection.h"

namespace cli {

enum class OptionId {
    kOut,
    kLines,
    kFunction,
    kLine,
    kWait,
    kNoPicture,
    kFastLayout,
    kNoDumps,
    kDialog,
    kDialogPng,
    kLabelled,
    kHelp
};

struct OptionEntry {
    OptionId id;
    std::string_view name;       // "--out"
    std::string_view shortName;  // "-h", or empty
    // "DIR", or empty for an option without a value; "[=png]" for a value that may be
    // given only as "--name=value" (OptionReading.h).
    std::string_view valueName;
    std::string_view description;
};

std::span<const OptionEntry> OptionTable();

// What the renderer is given when --wait is not used.
constexpr std::uint32_t kDefaultWaitSeconds = 60;

struct Options {
    std::string outDirectory;  // empty: the working directory
    std::optional<LineRange> lines;
    std::string function;               // empty: none picked by name
    std::optional<std::uint64_t> line;  // the function holding this line
    std::uint32_t waitSeconds = kDefaultWaitSeconds;
    bool noPicture = false;
    bool fastLayout = false;
    bool noDumps = false;
    bool dialog = false;       // show the result in the dialog on the display
    std::string dialogPng;     // paint the result dialog headless into this file
    bool labelled = false;     // flow.dot and flow.svg
    bool labelledPng = false;  // flow.png as well
    std::string input = "-";   // "-": standard input
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // a usage error; empty when the command line is good
};

// `arguments` excludes the program name. Checks the form of every value; whether a
// --lines range fits its file is left to the caller, which has the file.
ParseResult ParseOptions(std::span<const char* const> arguments);

// The man-page-like text of --help.
std::string FormatUsage();

// `text` filled into lines of at most 80 columns, each starting with `indent`.
std::string Wrap(std::string_view text, std::string_view indent);

}  // namespace cli
