// What the fuzz targets check beyond the rules of tests/support/GraphInvariants.h.
// A violation traps, so libFuzzer keeps the input as a crash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fuzz {

inline void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Traps when `fault`, as the checks of GraphInvariants.h return it, names a broken rule,
// after printing it: the trap alone would not say which rule broke.
void RequireNoFault(const std::string& fault);

// The lines of a node or tree dump that hold `key`: after the indent that
// CGraphPreparator writes (the level in decimal, then tabs), the line starts with it.
std::size_t CountDumpLines(const std::string& dump, std::string_view key);

}  // namespace fuzz
