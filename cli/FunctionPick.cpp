/*
 * Picks one function of a source text, by name or by a line inside it, and gives its line range
 * and name, or an error message instead. Both ways scan the whole text first and stop if the scan
 * reports a problem. A name has to settle on a single function; when it fits several, the message
 * lists each with its lines so that the user can choose by line.
 */
#include "cli/FunctionPick.h"

#include <vector>

#include "report/FunctionScanner.h"

namespace cli {
namespace {

// Applied to both sides of the comparison, so "operator ()" finds "operator()".
std::string WithoutSpaces(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\t') {
            kept += c;
        }
    }
    return kept;
}

std::string Lines(const report::FoundFunction& function) {
    return "lines " + std::to_string(function.start) + "-" + std::to_string(function.end);
}

FunctionPick Picked(const report::FoundFunction& function) {
    return {{function.start, function.end}, function.name, ""};
}

FunctionPick Failed(std::string error) {
    return {{}, "", std::move(error)};
}

}  // namespace

FunctionPick PickFunctionNamed(std::string_view text, std::string_view name,
                               const std::string& input) {
    const report::ScanResult scan = report::ScanFunctions(text);
    if (!scan.problem.empty()) {
        return Failed("cannot find the functions of " + input + ": " + scan.problem);
    }
    const std::string wanted = WithoutSpaces(name);
    std::vector<const report::FoundFunction*> whole;
    std::vector<const report::FoundFunction*> ends;
    for (const report::FoundFunction& function : scan.functions) {
        const std::string qualified = WithoutSpaces(function.name);
        if (qualified == wanted) {
            whole.push_back(&function);
        } else if (qualified.size() > wanted.size() + 2 && qualified.ends_with("::" + wanted)) {
            // The "::" keeps matches to whole name parts: Run fits CJob::Run but not PreRun.
            ends.push_back(&function);
        }
    }
    // Partial matches count only when no full name matches, so a global Run is picked even beside
    // CJob::Run. Overloads share a full name and end up in the list below.
    const std::vector<const report::FoundFunction*>& matches = whole.empty() ? ends : whole;
    if (matches.size() == 1) {
        return Picked(*matches.front());
    }
    if (matches.empty()) {
        return Failed("no function '" + std::string(name) + "' in " + input);
    }
    std::string list;
    for (const report::FoundFunction* function : matches) {
        list += "\n    " + function->name + " (" + Lines(*function) + ")";
    }
    return Failed("'" + std::string(name) + "' names " + std::to_string(matches.size()) +
                  " functions in " + input + "; give one with --line N:" + list);
}

FunctionPick PickFunctionAt(std::string_view text, std::uint64_t line, const std::string& input) {
    const report::ScanResult scan = report::ScanFunctions(text);
    if (!scan.problem.empty()) {
        return Failed("cannot find the functions of " + input + ": " + scan.problem);
    }
    for (const report::FoundFunction& function : scan.functions) {
        // Both end lines belong to the function, and the first match in scan order wins.
        if (function.start <= line && line <= function.end) {
            return Picked(function);
        }
    }
    return Failed("no function holds line " + std::to_string(line) + " of " + input);
}

}  // namespace cli
