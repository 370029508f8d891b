// Printing the complexity value on standard output, in red on a terminal when it is high.
#pragma once

#include <cstdint>

namespace cli {

// Colour only when standard output is a terminal and NO_COLOR is unset or empty.
bool ShouldColourValue();

// Writes "Cyclomatic Complexity Metric Value: N" on standard output, N in red when
// `colour` is set and N is above 10, and flushes it.
void PrintValue(std::int32_t value, bool colour);

}  // namespace cli
