// The studio's script: one command a line, from standard input or a file, for people and
// tests that drive the IDE. One table of commands, the parser of a line, and the section
// of the manual made from the table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manual/Page.h"

namespace studio {

enum class ScriptVerb {
    kOpen,
    kOpenOther,
    kSelect,
    kClose,
    kRun,
    kFire,
    kCommands,
    kButtons,
    kCalls,
    kRegister,
    kLoad,
    kUnload,
    kQuit,
};

struct ScriptCommand {
    ScriptVerb verb;
    std::string_view name;       // "open"
    std::string_view arguments;  // "FILE", or empty
    std::string_view description;
};

struct ScriptLine {
    ScriptVerb verb = ScriptVerb::kQuit;
    // The rest of the line, trimmed (a file name may hold blanks), split into words too.
    std::string rest;
    std::vector<std::string> words;
};

struct ParsedLine {
    std::optional<ScriptLine> line;  // nothing for a blank or comment line, or an error
    std::string error;               // why the line is not a command; empty when it is
};

// Lines starting with '#' and blank lines are no commands.
ParsedLine ParseScriptLine(std::string_view text);

// The SCRIPT section of the studio's manual.
manual::CSection ScriptSection();

}  // namespace studio
