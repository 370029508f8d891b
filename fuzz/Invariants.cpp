#include "fuzz/Invariants.h"

#include <cstdio>

namespace fuzz {

void RequireNoFault(const std::string& fault) {
    if (!fault.empty()) {
        std::fprintf(stderr, "broken rule: %s\n", fault.c_str());
        __builtin_trap();
    }
}

std::size_t CountDumpLines(const std::string& dump, std::string_view key) {
    // Found with the library's search, which runs uninstrumented: dumps of a hundred
    // megabytes are searched several times per input.
    std::size_t count = 0;
    for (std::size_t found = dump.find(key); found != std::string::npos;
         found = dump.find(key, found + 1)) {
        std::size_t start = found;
        while (start > 0 && dump[start - 1] == '\t') {
            --start;
        }
        while (start > 0 && dump[start - 1] >= '0' && dump[start - 1] <= '9') {
            --start;
        }
        if (start > 0 && dump[start - 1] == '-') {
            --start;
        }
        if (start == 0 || dump[start - 1] == '\n') {
            ++count;
        }
    }
    return count;
}

}  // namespace fuzz
