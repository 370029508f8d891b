#include "report/StatementReading.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace report {
namespace {

using Tokens = std::span<const Token>;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Words followed by a parenthesised group that never name a function.
constexpr std::array<std::string_view, 30> kNotNames{
    "__attribute__", "__attribute",    "__declspec", "alignas",  "_Alignas", "decltype",
    "noexcept",      "throw",          "sizeof",     "alignof",  "_Alignof", "__typeof__",
    "__typeof",      "typeof",         "asm",        "__asm__",  "__asm",    "requires",
    "static_assert", "_Static_assert", "if",         "while",    "for",      "switch",
    "return",        "catch",          "_Pragma",    "__pragma", "void",     "__extension__"};

bool IsNotName(std::string_view word) {
    return std::find(kNotNames.begin(), kNotNames.end(), word) != kNotNames.end();
}

// Attribute-like words whose group may stand among a function's specifiers.
bool IsSpecifierGroup(std::string_view word) {
    return word == "__attribute__" || word == "__attribute" || word == "__declspec" ||
           word == "alignas" || word == "_Alignas" || word == "decltype" || word == "__typeof__" ||
           word == "typeof";
}

bool IsWord(const Token& token) {
    return token.Kind() == TokenKind::kWord;
}

// A name of capitals, digits and underscores, as macros are written.
bool LooksLikeMacro(std::string_view word) {
    bool letter = false;
    for (const char c : word) {
        if (c >= 'a' && c <= 'z') {
            return false;
        }
        letter = letter || (c >= 'A' && c <= 'Z');
    }
    return letter;
}

// The `)` or `]` closing the group opened at `open`, or kNone.
std::size_t CloseOf(Tokens tokens, std::size_t open) {
    std::size_t depth = 0;
    for (std::size_t at = open; at < tokens.size(); ++at) {
        const std::string_view text = tokens[at].Text();
        if (text == "(" || text == "[") {
            ++depth;
        } else if (text == ")" || text == "]") {
            if (--depth == 0) {
                return at;
            }
        }
    }
    return kNone;
}

// The `(` or `[` opening the group closed at `close`, or kNone.
std::size_t OpenOf(Tokens tokens, std::size_t close) {
    std::size_t depth = 0;
    for (std::size_t at = close + 1; at-- > 0;) {
        const std::string_view text = tokens[at].Text();
        if (text == ")" || text == "]") {
            ++depth;
        } else if (text == "(" || text == "[") {
            if (--depth == 0) {
                return at;
            }
        }
    }
    return kNone;
}

// The `>` closing template arguments opened at `open`, skipping groups; or kNone.
std::size_t AngleCloseOf(Tokens tokens, std::size_t open) {
    std::size_t depth = 0;
    for (std::size_t at = open; at < tokens.size(); ++at) {
        const std::string_view text = tokens[at].Text();
        if (text == "(" || text == "[") {
            at = CloseOf(tokens, at);
            if (at == kNone) {
                return kNone;
            }
        } else if (text == "<") {
            ++depth;
        } else if (text == ">" && --depth == 0) {
            return at;
        }
    }
    return kNone;
}

// The `<` opening template arguments closed at `close`, skipping groups; or kNone.
std::size_t AngleOpenOf(Tokens tokens, std::size_t close) {
    std::size_t depth = 0;
    for (std::size_t at = close + 1; at-- > 0;) {
        const std::string_view text = tokens[at].Text();
        if (text == ")" || text == "]") {
            at = OpenOf(tokens, at);
            if (at == kNone) {
                return kNone;
            }
        } else if (text == ">") {
            ++depth;
        } else if (text == "<" && --depth == 0) {
            return at;
        }
    }
    return kNone;
}

// The first token of the qualified name whose last word is at `last`: `ns::C<T>::~C`.
std::size_t QualifiedStart(Tokens tokens, std::size_t last) {
    std::size_t first = last;
    if (first > 0 && tokens[first - 1].Is("~")) {
        --first;
    }
    while (first >= 2 && tokens[first - 1].Is("::")) {
        std::size_t before = first - 2;
        if (tokens[before].Is(">")) {
            const std::size_t open = AngleOpenOf(tokens, before);
            if (open == kNone || open == 0) {
                break;
            }
            before = open - 1;
        }
        if (!IsWord(tokens[before])) {
            break;
        }
        first = before;
    }
    if (first >= 1 && tokens[first - 1].Is("::")) {
        --first;  // ::f, from the global namespace
    }
    return first;
}

// The first of the specifiers, return type and template header before the name at `name`.
std::size_t DefinitionStart(Tokens tokens, std::size_t name) {
    std::size_t first = name;
    while (first > 0) {
        const Token& token = tokens[first - 1];
        const std::string_view text = token.Text();
        if (IsWord(token) || text == "*" || text == "&" || text == "&&" || text == "::" ||
            text == "~") {
            --first;
        } else if (text == ">") {
            const std::size_t open = AngleOpenOf(tokens, first - 1);
            if (open == kNone) {
                break;
            }
            first = open;
        } else if (text == "]" && first >= 2 && tokens[first - 2].Is("]")) {
            const std::size_t open = OpenOf(tokens, first - 1);
            if (open == kNone) {
                break;
            }
            first = open;
        } else if (text == ")") {
            const std::size_t open = OpenOf(tokens, first - 1);
            if (open == kNone || open == 0 || !IsSpecifierGroup(tokens[open - 1].Text())) {
                break;
            }
            first = open - 1;
        } else if (token.Kind() == TokenKind::kLiteral && first >= 2 &&
                   tokens[first - 2].Is("extern")) {
            first -= 2;
        } else {
            break;
        }
    }
    return first;
}

// The parameters between `open` and `close`: top-level commas, template arguments aside.
std::int64_t CountParameters(Tokens tokens, std::size_t open, std::size_t close) {
    if (close == open + 1 || (close == open + 2 && tokens[open + 1].Is("void"))) {
        return 0;
    }
    std::int64_t count = 1;
    std::size_t depth = 0;
    std::size_t angles = 0;
    for (std::size_t at = open + 1; at < close; ++at) {
        const std::string_view text = tokens[at].Text();
        if (text == "(" || text == "[" || text == "{") {
            ++depth;
        } else if ((text == ")" || text == "]" || text == "}") && depth > 0) {
            --depth;
        } else if (text == "<" && IsWord(tokens[at - 1])) {
            ++angles;
        } else if (text == ">" && angles > 0) {
            --angles;
        } else if (text == "," && depth == 0 && angles == 0) {
            ++count;
        }
    }
    return count;
}

// An `=` that assigns, rather than a part of ==, <=, >=, != or an operator's name.
bool IsAssignment(Tokens tokens, std::size_t at) {
    if (at + 1 < tokens.size() && tokens[at + 1].Is("=")) {
        return false;
    }
    if (at == 0) {
        return true;
    }
    const std::string_view before = tokens[at - 1].Text();
    return before != "=" && before != "<" && before != ">" && before != "!" && before != "operator";
}

struct Candidate {
    std::size_t nameFirst;  // first token of the qualified name, or the `(` around it
    std::size_t nameToken;  // where its line and column are taken from
    std::size_t open;
    std::size_t close;
};

// The tokens that begin the statement but tell nothing of its kind: template headers,
// attributes and access labels.
std::size_t SkipPreamble(Tokens tokens) {
    std::size_t at = 0;
    while (at < tokens.size()) {
        const std::string_view text = tokens[at].Text();
        const bool next = at + 1 < tokens.size();
        if (text == "template" && next && tokens[at + 1].Is("<")) {
            const std::size_t close = AngleCloseOf(tokens, at + 1);
            if (close == kNone) {
                return at;
            }
            at = close + 1;
        } else if (text == "[" && next && tokens[at + 1].Is("[")) {
            const std::size_t close = CloseOf(tokens, at);
            if (close == kNone) {
                return at;
            }
            at = close + 1;
        } else if ((text == "public" || text == "private" || text == "protected") && next &&
                   tokens[at + 1].Is(":")) {
            at += 2;
        } else {
            return at;
        }
    }
    return at;
}

// A class, struct or union whose body the `{` opens; `name` is set to its name.
bool ReadsAsClass(Tokens tokens, std::size_t from, bool& isEnum, std::string& name) {
    for (std::size_t at = from; at < tokens.size(); ++at) {
        const std::string_view text = tokens[at].Text();
        if (text == "=" && IsAssignment(tokens, at)) {
            return false;
        }
        if (text == "(" || text == "[") {
            // A macro's arguments, or a function's parameters: no class keyword counts there.
            at = CloseOf(tokens, at);
            if (at == kNone) {
                return false;
            }
            continue;
        }
        if (text != "class" && text != "struct" && text != "union" && text != "enum") {
            continue;
        }
        isEnum = text == "enum";
        std::size_t after = at + 1;
        while (after < tokens.size()) {
            const Token& token = tokens[after];
            if (IsWord(token) && token.Text() != "final") {
                if (IsSpecifierGroup(token.Text()) && after + 1 < tokens.size() &&
                    tokens[after + 1].Is("(")) {
                    const std::size_t close = CloseOf(tokens, after + 1);
                    if (close == kNone) {
                        return false;
                    }
                    after = close + 1;
                    continue;
                }
                name = token.Text();
                ++after;
            } else if (token.Is("::")) {
                name += "::";
                ++after;
            } else if (token.Is("<")) {
                const std::size_t close = AngleCloseOf(tokens, after);
                if (close == kNone) {
                    return false;
                }
                after = close + 1;
            } else if (token.Is("[") && after + 1 < tokens.size() && tokens[after + 1].Is("[")) {
                const std::size_t close = CloseOf(tokens, after);
                if (close == kNone) {
                    return false;
                }
                after = close + 1;
            } else {
                break;
            }
        }
        return after == tokens.size() || tokens[after].Is(":") || tokens[after].Is("final");
    }
    return false;
}

std::string JoinTokens(Tokens tokens, std::size_t first, std::size_t end) {
    std::string joined;
    for (std::size_t at = first; at < end; ++at) {
        if (at > first && IsWord(tokens[at]) && IsWord(tokens[at - 1])) {
            joined += ' ';
        }
        joined += tokens[at].Text();
    }
    return joined;
}

// The name of `operator` at `at` runs to the `(` of its parameters; that index, or kNone.
std::size_t OperatorParameters(Tokens tokens, std::size_t at) {
    std::size_t open = at + 1;
    if (open + 1 < tokens.size() && tokens[open].Is("(") && tokens[open + 1].Is(")")) {
        open += 2;
    } else if (open < tokens.size()) {
        ++open;  // the operator's first symbol, `<` and `[` included
    }
    while (open < tokens.size() && !tokens[open].Is("(")) {
        // A conversion's type may hold template arguments: operator Action<R(Args...)>.
        if (tokens[open].Is("<") && IsWord(tokens[open - 1])) {
            open = AngleCloseOf(tokens, open);
            if (open == kNone) {
                return kNone;
            }
        }
        ++open;
    }
    return open < tokens.size() ? open : kNone;
}

// Of the groups that could hold a function's parameters, the two a reading chooses from:
// a macro written in capitals may stand before or after the name, so the last whose name
// does not look like one is taken, or else the first.
class CCandidates {
public:
    bool Empty() const { return m_count == 0; }
    void Add(Tokens tokens, const Candidate& candidate) {
        if (m_count++ == 0) {
            m_first = candidate;
        }
        if (!LooksLikeMacro(tokens[candidate.nameToken].Text())) {
            m_chosen = candidate;
            m_chosenSeen = true;
        }
    }
    const Candidate& Chosen() const { return m_chosenSeen ? m_chosen : m_first; }

private:
    Candidate m_first{};
    Candidate m_chosen{};
    bool m_chosenSeen = false;
    std::size_t m_count = 0;
};

// The groups that could hold a function's parameters, up to a constructor's initialiser
// list (`initializers` is set to its `:`) or a trailing return type.
CCandidates FindCandidates(Tokens tokens, std::size_t from, std::size_t& initializers,
                           bool& assigned) {
    CCandidates candidates;
    for (std::size_t at = from; at < tokens.size(); ++at) {
        const Token& token = tokens[at];
        if (token.Is("operator")) {
            const std::size_t open = OperatorParameters(tokens, at);
            const std::size_t close = open == kNone ? kNone : CloseOf(tokens, open);
            if (close == kNone) {
                return candidates;
            }
            candidates.Add(tokens, {QualifiedStart(tokens, at), at, open, close});
            at = close;
        } else if (token.Is("(") && at + 3 < tokens.size() && IsWord(tokens[at + 1]) &&
                   tokens[at + 2].Is(")") && tokens[at + 3].Is("(")) {
            // A name in parentheses, which keeps a macro of that name from expanding:
            // wint_t (towupper_l) (wint_t c).
            const std::size_t close = CloseOf(tokens, at + 3);
            if (close == kNone) {
                return candidates;
            }
            candidates.Add(tokens, {at, at + 1, at + 3, close});
            at = close;
        } else if (token.Is("(")) {
            const std::size_t close = CloseOf(tokens, at);
            if (close == kNone) {
                return candidates;
            }
            std::size_t word = at == 0 ? kNone : at - 1;
            if (word != kNone && tokens[word].Is(">")) {
                const std::size_t open = AngleOpenOf(tokens, word);
                word = open == kNone || open == 0 ? kNone : open - 1;
            }
            if (word != kNone && IsWord(tokens[word]) && !IsNotName(tokens[word].Text())) {
                candidates.Add(tokens, {QualifiedStart(tokens, word), word, at, close});
            }
            at = close;
        } else if (token.Is("[")) {
            const std::size_t close = CloseOf(tokens, at);
            if (close == kNone) {
                return candidates;
            }
            at = close;
        } else if (token.Is("{")) {
            // An initialiser's braces, which the statement goes on past.
            std::size_t depth = 0;
            for (; at < tokens.size(); ++at) {
                depth += tokens[at].Is("{") ? 1U : 0U;
                if (tokens[at].Is("}") && --depth == 0) {
                    break;
                }
            }
        } else if (token.Is(":") && !candidates.Empty()) {
            initializers = at;
            return candidates;
        } else if (token.Is("->") && !candidates.Empty()) {
            return candidates;
        } else if (token.Is("=") && IsAssignment(tokens, at)) {
            assigned = true;
            return candidates;
        }
    }
    return candidates;
}

}  // namespace

StatementReading ReadStatement(Tokens statement) {
    StatementReading reading;
    const std::size_t from = SkipPreamble(statement);
    if (from >= statement.size()) {
        return reading;
    }
    // A macro used without a `;` may stand before a namespace or linkage block.
    std::size_t keyword = from;
    for (std::size_t at = from; at < statement.size(); ++at) {
        if (statement[at].Is("namespace") || statement[at].Is("extern")) {
            keyword = at;
        }
    }
    const Tokens rest = statement.subspan(keyword);
    if (rest[0].Is("namespace") ||
        (rest[0].Is("inline") && rest.size() > 1 && rest[1].Is("namespace"))) {
        const bool plain = std::all_of(rest.begin() + 1, rest.end(), [](const Token& token) {
            return IsWord(token) || token.Is("::");
        });
        if (plain) {
            reading.kind = BraceKind::kNamespace;
            reading.name = JoinTokens(rest, 1, rest.size());
            return reading;
        }
    }
    if (rest.size() == 2 && rest[0].Is("extern") && rest[1].Kind() == TokenKind::kLiteral) {
        reading.kind = BraceKind::kLinkage;
        return reading;
    }
    bool isEnum = false;
    if (ReadsAsClass(statement, from, isEnum, reading.name)) {
        reading.kind = isEnum ? BraceKind::kOther : BraceKind::kClass;
        return reading;
    }
    reading.name.clear();

    std::size_t initializers = kNone;
    const CCandidates candidates = FindCandidates(statement, from, initializers, reading.assigned);
    if (candidates.Empty() || reading.assigned) {
        return reading;
    }
    if (initializers != kNone) {
        // In an initialiser list, a `{` after a member's name initialises the member.
        const Token& last = statement.back();
        if (statement.size() - 1 > initializers && (IsWord(last) || last.Is(">"))) {
            reading.kind = BraceKind::kMemberInitializer;
            return reading;
        }
    }
    const Candidate& candidate = candidates.Chosen();
    reading.kind = BraceKind::kFunction;
    const bool parenthesised = statement[candidate.nameFirst].Is("(");
    reading.name = parenthesised ? std::string(statement[candidate.nameToken].Text())
                                 : JoinTokens(statement, candidate.nameFirst, candidate.open);
    reading.nameToken = candidate.nameToken;
    reading.startToken = DefinitionStart(statement, candidate.nameFirst);
    reading.params = CountParameters(statement, candidate.open, candidate.close);
    return reading;
}

bool GoesOnAfterSemicolon(Tokens statement) {
    std::size_t open = 0;
    while (open < statement.size() && (IsWord(statement[open]) || statement[open].Is("*"))) {
        ++open;
    }
    if (open == 0 || open >= statement.size() || !statement[open].Is("(") ||
        IsNotName(statement[open - 1].Text())) {
        return false;
    }
    std::size_t close = open + 1;
    while (close < statement.size() && (IsWord(statement[close]) || statement[close].Is(","))) {
        ++close;
    }
    if (close == open + 1 || close + 1 >= statement.size() || !statement[close].Is(")") ||
        !IsWord(statement[close + 1])) {
        return false;
    }
    return std::all_of(statement.begin() + static_cast<std::ptrdiff_t>(close + 1), statement.end(),
                       [](const Token& token) {
                           return IsWord(token) || token.Kind() == TokenKind::kNumber ||
                                  token.Is("*") || token.Is(",") || token.Is(";") ||
                                  token.Is("[") || token.Is("]") || token.Is("(") || token.Is(")");
                       });
}

}  // namespace report
