/*
 * Prints the value as one line, with the choice of colour kept apart from the printing so that a
 * caller can decide once, before the value is known.
 */
#include "cli/ValueReport.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace cli {
namespace {

// Above this the value is shown in red: a function worth splitting.
constexpr std::int32_t kHighComplexity = 10;

constexpr const char* kRed = "\033[31m";
constexpr const char* kReset = "\033[0m";

}  // namespace

bool ShouldColourValue() {
    const char* noColour = std::getenv("NO_COLOR");
    const bool colourRefused = noColour != nullptr && noColour[0] != '\0';
    return !colourRefused && isatty(STDOUT_FILENO) == 1;
}

void PrintValue(std::int32_t value, bool colour) {
    std::string number = std::to_string(value);
    // The comparison is strict: 10 prints plain, 11 prints between the two escape sequences.
    if (colour && value > kHighComplexity) {
        number = kRed + number + kReset;
    }
    std::printf("Cyclomatic Complexity Metric Value: %s\n", number.c_str());
    std::fflush(stdout);
}

}  // namespace cli
