// How the command's option tables read a command line: "--name=value" and "--name value"
// are the same, "--" ends the options, and a word that is not an option is an operand.
// A table's entries have `name`, `shortName` and `valueName` (empty: no value; starting
// with "[": a value that may be left out, and so is given only as "--name=value").
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

template <typename Entry>
bool HasOptionalValue(const Entry& option) {
    return option.valueName.substr(0, 1) == "[";
}

// `name` written with the option's value as a command line gives it: "--out DIR",
// "--labelled[=png]".
template <typename Entry>
std::string OptionForm(const Entry& option, std::string_view name) {
    if (option.valueName.empty()) {
        return std::string(name);
    }
    return std::string(name) + (HasOptionalValue(option) ? "" : " ") +
           std::string(option.valueName);
}

// The option as its manual's OPTIONS item names it: "-j, --jobs N".
template <typename Entry>
std::string OptionTerm(const Entry& option) {
    return (option.shortName.empty() ? "" : std::string(option.shortName) + ", ") +
           OptionForm(option, option.name);
}

template <typename Entry>
const Entry* FindOptionIn(std::span<const Entry> table, std::string_view name) {
    for (const Entry& option : table) {
        if (name == option.name || (!option.shortName.empty() && name == option.shortName)) {
            return &option;
        }
    }
    return nullptr;
}

// Calls apply(entry, value) for each option of `table` and operand(text) for each operand,
// in order; each returns a usage error or empty. With `gluedShortValues` a short option
// may carry its value in the same word ("-j8"). Returns the first usage error, or empty;
// `kind` names the table's options in it ("unknown report option '--x'").
template <typename Entry, typename Apply, typename Operand>
std::string ReadCommandLine(std::span<const char* const> arguments, std::span<const Entry> table,
                            std::string_view kind, bool gluedShortValues, Apply apply,
                            Operand operand) {
    bool optionsEnded = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (isOption && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!isOption) {
            if (std::string error = operand(argument); !error.empty()) {
                return error;
            }
            continue;
        }
        std::size_t split = argument.find('=');
        std::size_t valueStart = split + 1;
        if (gluedShortValues && argument.size() > 2 && argument[1] != '-' &&
            split == std::string_view::npos) {
            split = 2;
            valueStart = 2;
        }
        const std::string_view name = argument.substr(0, split);
        const Entry* option = FindOptionIn(table, name);
        if (option == nullptr) {
            return "unknown " + std::string(kind) + " '" + std::string(name) + "'";
        }
        std::optional<std::string_view> value;
        if (split != std::string_view::npos) {
            value = argument.substr(valueStart);
        } else if (!option->valueName.empty() && !HasOptionalValue(*option) &&
                   index + 1 < arguments.size()) {
            value = arguments[++index];
        }
        if (option->valueName.empty() && value) {
            return "option '" + std::string(name) + "' takes no value";
        }
        if (!option->valueName.empty() && !HasOptionalValue(*option) && !value) {
            return "option '" + std::string(name) + "' needs a value (" +
                   std::string(option->valueName) + ")";
        }
        if (std::string error = apply(*option, value.value_or("")); !error.empty()) {
            return error;
        }
    }
    return "";
}

}  // namespace cli
