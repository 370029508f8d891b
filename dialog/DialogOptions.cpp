/*
 * Reads the dialog program's arguments into a Request and builds its manual, both from the table
 * kOptions. The fields of a row decide how ParseRequest treats it: a value name makes it take the
 * next argument, a thing to show makes it the one subject of the request, and a row with neither
 * counts as a request for help. A new flag of another kind therefore needs a branch of its own
 * there. The option list of the manual follows the table, while the synopsis lines are written by
 * hand and must be kept in step.
 */
#include "dialog/DialogOptions.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace dialog {
namespace {

struct COption {
    std::string_view m_name;
    std::string_view m_shortName;  // empty: none
    std::string_view m_valueName;  // empty: the option takes no value
    std::optional<Shown> m_shown;  // what the option asks to show, if it does
    std::string_view m_description;
};

constexpr COption kOptions[] = {
    {"--png", "", "FILE", std::nullopt,
     "Paint the dialog headless into FILE as a PNG picture and close it, without any "
     "display."},
    {"--select-function", "", "", Shown::kSelectFunction,
     "Show the message 'Select a function', as for an empty selection, instead of a value."},
    {"--no-source", "", "", Shown::kNoSource,
     "Show the error dialog that tells that no source file is open, instead of a value."},
    {"--help", "-h", "", std::nullopt, "Print this text and exit."},
};

// The short name is compared only where a row has one, so an empty name matches no row.
const COption* FindOption(std::string_view name) {
    for (const COption& option : kOptions) {
        if (name == option.m_name || (!option.m_shortName.empty() && name == option.m_shortName)) {
            return &option;
        }
    }
    return nullptr;
}

// The number must fill the whole text: "8" and "-3" pass, while "8x", "+8", an empty text and a
// number too large for an int fail.
bool ParseValue(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

}  // namespace

bool ParseRequest(std::span<const char* const> arguments, Request& request) {
    bool haveWhat = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        // Only "--" and "-h" lead to the table, so "-5" is still read as a value. An unknown
        // "--other" finds no row, is tried as a number below and fails there.
        const COption* option =
            argument.starts_with("--") || argument == "-h" ? FindOption(argument) : nullptr;
        if (option == nullptr) {
            // One subject is allowed: "8 9" and "8 --select-function" are both malformed.
            if (haveWhat || !ParseValue(argument, request.value)) {
                return false;
            }
            haveWhat = true;
        } else if (!option->m_valueName.empty()) {
            // An empty file name is refused because an empty `png` means the display. The next
            // argument is otherwise taken as it stands, even if it looks like an option.
            if (index + 1 == arguments.size() || arguments[index + 1][0] == '\0') {
                return false;
            }
            request.png = arguments[++index];
        } else if (option->m_shown) {
            if (haveWhat) {
                return false;
            }
            haveWhat = true;
            request.shown = *option->m_shown;
        } else {
            request.help = true;
        }
    }
    // Help needs no subject, but a malformed argument anywhere has already returned false, so
    // "--help 8 9" fails.
    return haveWhat || request.help;
}

std::string DialogSynopsis() {
    return "usage: quillmoss-dialog [--png FILE] VALUE | --select-function | --no-source\n";
}

manual::CPage DialogManual() {
    manual::CPage page;
    page.m_name = "quillmoss-dialog";
    page.m_summary = "the result dialog of Quillmoss, as a program of its own";
    page.m_synopsis = {"quillmoss-dialog [--png FILE] VALUE",
                       "quillmoss-dialog [--png FILE] --select-function",
                       "quillmoss-dialog [--png FILE] --no-source", "quillmoss-dialog --help"};
    page.Section("DESCRIPTION")
        .Paragraph(
            "Shows the cyclomatic complexity VALUE in the add-in's result dialog (red above 10) "
            "on the display in use, and waits until it is closed with OK, Enter or Escape. "
            "quillmoss --dialog starts it, so that the command itself never loads the window "
            "layer. The display is X11 when DISPLAY is set and the server answers, unless "
            "QUILLMOSS_DISPLAY is x11 or headless.");
    manual::CSection& options = page.Section("OPTIONS");
    for (const COption& option : kOptions) {
        // Gives "-h, --help" for a row with a short name and "--png FILE" for one with a value.
        std::string form = option.m_shortName.empty() ? "" : std::string(option.m_shortName) + ", ";
        form += std::string(option.m_name);
        if (!option.m_valueName.empty()) {
            form += " " + std::string(option.m_valueName);
        }
        options.Item(form, std::string(option.m_description));
    }
    page.Section("EXIT STATUS")
        .Item("0", "the dialog was shown and closed (or painted into FILE)")
        .Item("1", "the dialog could not be shown or FILE not written")
        .Item("2", "a malformed command line")
        .Item("3", "there is no display to show the dialog on");
    page.Section("EXAMPLES")
        .Verbatim("quillmoss-dialog 8")
        .Verbatim("quillmoss-dialog --png value.png 14");
    return page;
}

std::string FormatUsage() {
    return manual::FormatText(DialogManual());
}

}  // namespace dialog
