/*
 * Parses one script line at a time against a table of commands and writes the manual's script
 * section from the same table. ParseScriptLine trims the line, looks up its first word, and checks
 * the rest against the argument text of the command found. The result holds a command, an error,
 * or neither for a line to be skipped. No state is kept between lines.
 */
#include "studio/Script.h"

#include <array>

namespace studio {
namespace {

// The argument text is not only for the manual, as ParseScriptLine reads its form: empty means no
// arguments are allowed, a leading "[" means they may be left out, and anything else asks for at
// least one word. "fire" therefore needs its event here, while its counts are not checked.
constexpr std::array<ScriptCommand, 13> kCommands{{
    {ScriptVerb::kOpen, "open", "FILE", "Open FILE as the active text document."},
    {ScriptVerb::kOpenOther, "open-other", "NAME",
     "Open a document that is not a text document (a resource, say)."},
    {ScriptVerb::kSelect, "select", "FIRST-LAST|all|none",
     "Select lines FIRST to LAST of the active text document, all of it, or "
     "nothing."},
    {ScriptVerb::kClose, "close", "", "Close the active document."},
    {ScriptVerb::kRun, "run", "COMMAND", "Run COMMAND, as a click on its button does."},
    {ScriptVerb::kFire, "fire", "EVENT [ERRORS WARNINGS]",
     "Fire an application or debugger event on the add-in's sinks "
     "(BuildFinish takes the two counts)."},
    {ScriptVerb::kCommands, "commands", "", "List the commands the add-ins added."},
    {ScriptVerb::kButtons, "buttons", "", "List the toolbar buttons."},
    {ScriptVerb::kCalls, "calls", "",
     "List the calls the add-in made on the IDE since the last 'calls'."},
    {ScriptVerb::kRegister, "register", "MODULE",
     "Register the COM server MODULE (an add-in's shared library)."},
    {ScriptVerb::kLoad, "load", "[PROGID]", "Load an add-in (default: the one of --addin)."},
    {ScriptVerb::kUnload, "unload", "", "Disconnect and unload the add-in."},
    {ScriptVerb::kQuit, "quit", "", "Unload the add-in and end."},
}};

// The carriage return is included so that lines ending in "\r\n" parse like those ending in "\n".
constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // The search from the end cannot fail, since a character that is not blank was found above.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    while (!(text = Trim(text)).empty()) {
        // The last word has no blank after it, so the search gives npos. The cap at the size keeps
        // remove_prefix within the text, which it requires.
        const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
        words.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

}  // namespace

ParsedLine ParseScriptLine(std::string_view text) {
    ParsedLine parsed;
    text = Trim(text);
    // The text is already trimmed, so an indented "#" starts a comment too. Both fields of the
    // result stay empty, which tells a skipped line from a bad one.
    if (text.empty() || text.front() == '#') {
        return parsed;
    }
    const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
    const std::string_view name = text.substr(0, end);
    const ScriptCommand* command = nullptr;
    for (const ScriptCommand& candidate : kCommands) {
        if (candidate.name == name) {
            command = &candidate;
        }
    }
    if (command == nullptr) {
        parsed.error = "unknown command '" + std::string(name) + "'";
        return parsed;
    }
    ScriptLine line;
    line.verb = command->verb;
    // For "open  my file.cpp " the rest is "my file.cpp" and the words are "my" and "file.cpp".
    // Blanks inside the rest are kept as written.
    line.rest = Trim(text.substr(end));
    line.words = Words(line.rest);
    const bool optional = command->arguments.starts_with('[');
    if (command->arguments.empty() && !line.words.empty()) {
        parsed.error = std::string(name) + " takes no arguments";
    } else if (!command->arguments.empty() && !optional && line.words.empty()) {
        // "select" alone, for example, is answered "select needs FIRST-LAST|all|none".
        parsed.error = std::string(name) + " needs " + std::string(command->arguments);
    } else {
        // The line is stored only when the checks pass, so a result never holds both a command and
        // an error.
        parsed.line = std::move(line);
    }
    return parsed;
}

manual::CSection ScriptSection() {
    manual::CSection section;
    section.m_heading = "SCRIPT";
    section.Paragraph(
        "One command a line; blank lines and lines starting with # are skipped. Each line is "
        "answered on standard output; a line that fails is answered 'error: line N: ...' and "
        "the script goes on.");
    for (const ScriptCommand& command : kCommands) {
        std::string form(command.name);
        if (!command.arguments.empty()) {
            form += " " + std::string(command.arguments);
        }
        section.Item(form, std::string(command.description));
    }
    return section;
}

}  // namespace studio
