// What the tokens before a `{` at namespace or class level make of that brace: a
// namespace, a class, a linkage block, a function's body, or something else.
//
// The reading is a guess from tokens, as a reader without the headers would make it: the
// function's name is the word before the parameter list, its start the first of the
// specifiers, return type and template header before the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "report/Tokens.h"

namespace report {

enum class BraceKind : std::uint8_t {
    kNamespace,
    kClass,    // class, struct or union: a scope whose functions are its members
    kLinkage,  // extern "C" { ... }
    kFunction,
    kMemberInitializer,  // the `{` of `m_a{1}` in a constructor's initialiser list
    kOther,              // an initialiser, an enum's list, a block of unknown use
};

struct StatementReading {
    BraceKind kind = BraceKind::kOther;
    std::string name;            // as written ("ns::CClass::Run", "operator()"); may be empty
    std::size_t nameToken = 0;   // a function's: the token its line and column are taken from
    std::size_t startToken = 0;  // a function's first token
    std::int64_t params = 0;
    bool assigned = false;  // an `=` stands before the brace: it opens an initialiser
};

// `statement` holds the tokens from the start of the statement up to the `{`, without it.
StatementReading ReadStatement(std::span<const Token> statement);

// Whether a `;` that follows `statement` leaves it going on: after the identifier list of
// an old-style C definition, the parameter declarations end in `;` before the body.
bool GoesOnAfterSemicolon(std::span<const Token> statement);

}  // namespace report
