// A function's body passed at once: its closing brace, and what its tokens add to the
// function's figures, found by the bytes that may start such a token instead of by cutting
// every token of the body (CTokenList), which gives the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace report {

struct BodyFigures {
    std::int64_t ccn = 1;      // 1 + if, for, while, case, catch, &&, || and ?
    std::int64_t deepest = 0;  // the deepest nesting of braces inside the body
};

// The offset in `body` of the `}` that closes the body whose `{` stands just before it, or
// npos when it is never closed; `figures` gets what the body holds. `body` is cleaned code
// (CleanSource) up to its end, where the string's closing '\0' follows it.
std::size_t PassBody(std::string_view body, BodyFigures& figures);

}  // namespace report
