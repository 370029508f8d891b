/*
 * Turns one parameter string into a child's argument strings in two passes. The split resolves
 * blanks, quotes and backslashes in a single scan. Only then are paths recognised, since a quoted
 * path shows its drive or leading backslash at the front once its quotes are gone. The second pass
 * replaces arguments in place, so their number and order stay as split.
 */
#include "platform/CommandLine.h"

#include <optional>

#include "platform/Drives.h"
#include "platform/PathSyntax.h"

namespace platform {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Drive-relative ("c:file") and plain relative names are left to the child's own
// working directory; only names that say where they start are mapped.
bool IsWindowsPath(std::string_view argument) {
    // Three characters are needed, so "c:" alone stays unmapped; nor does a leading '/' count
    // below, which leaves options such as "/s" alone.
    const bool driveAbsolute =
        StartsWithDrive(argument) && argument.size() >= 3 && IsPathSeparator(argument[2]);
    return driveAbsolute || (!argument.empty() && argument[0] == '\\');
}

char DriveOf(std::string_view workingDirectory) {
    return StartsWithDrive(workingDirectory) ? workingDirectory[0] : GetCurrentDrive();
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view parameters) {
    std::vector<std::string> arguments;
    std::string argument;
    // Kept apart from `argument` being empty, so that a bare "" still yields an empty argument.
    bool inArgument = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < parameters.size()) {
        const char c = parameters[i];
        if (IsBlank(c) && !quoted) {
            if (inArgument) {
                arguments.push_back(std::move(argument));
                argument.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            const std::size_t end = parameters.find_first_not_of('\\', i);
            const std::size_t count = (end == std::string_view::npos ? parameters.size() : end) - i;
            const bool beforeQuote = end != std::string_view::npos && parameters[end] == '"';
            // Three backslashes and a quote give one backslash and a literal quote, both consumed
            // here; after two, the quote is left for the next round, which toggles `quoted`.
            argument.append(beforeQuote ? count / 2 : count, '\\');
            i += count;
            if (beforeQuote && count % 2 == 1) {
                argument += '"';
                ++i;
            }
        } else if (c == '"') {
            const bool doubled = quoted && i + 1 < parameters.size() && parameters[i + 1] == '"';
            if (doubled) {
                argument += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            ++i;
        } else {
            argument += c;
            ++i;
        }
    }
    // A quote still open at the end is no error: the text gathered so far becomes the last
    // argument.
    if (inArgument) {
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::vector<std::string> ChildArguments(std::string_view parameters,
                                        std::string_view workingDirectory) {
    std::vector<std::string> arguments = SplitCommandLine(parameters);
    const char rootDrive = DriveOf(workingDirectory);
    for (std::string& argument : arguments) {
        if (!IsWindowsPath(argument)) {
            continue;
        }
        const std::optional<std::filesystem::path> hostPath = HostPath(argument, rootDrive);
        if (hostPath) {
            argument = hostPath->string();
        }
    }
    return arguments;
}

}  // namespace platform
