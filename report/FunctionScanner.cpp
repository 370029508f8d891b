#include "report/FunctionScanner.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "report/BodyScan.h"
#include "report/CleanSource.h"
#include "report/StatementReading.h"
#include "report/Tokens.h"

namespace report {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Room is made for a function in each this many bytes of text, more than real code holds
// (googletest: one in 730): grown by doubling, the list touched fresh pages for each copy,
// where room never used costs none.
constexpr std::size_t kBytesPerFunction = 256;

// A namespace, class or linkage block the scan is in.
struct Scope {
    std::uint32_t openLine = 0;
    std::size_t outerPrefix = 0;  // the length of the scope prefix outside it
};

class CScanner {
public:
    CScanner(std::string_view text, BranchChoice choice)
        : m_text(text),
          m_choice(choice),
          m_source(CleanSource(text, choice)),
          m_tokens(m_source.code) {
        m_result.functions.reserve(text.size() / kBytesPerFunction);
    }

    ScanResult Run() {
        if (!m_source.problem.empty()) {
            return Fail(m_source.problem);
        }
        // Tokens are cut as the scan reaches them, so that a function's body can be passed
        // without keeping its tokens, and kept from the statement being read on.
        std::size_t statement = 0;
        std::size_t at = 0;
        while (At(at)) {
            m_tokens.DropBefore(statement);
            const Token& token = m_tokens[at];
            // The token may move as more are cut.
            const std::uint32_t line = token.line;
            NoteBranchesBefore(line);
            if (token.Is("(") || token.Is("[")) {
                at = SkipGroup(at);
            } else if (token.Is(";")) {
                if (!GoesOnAfterSemicolon(m_tokens.Kept(statement, at))) {
                    statement = at + 1;
                }
                ++at;
            } else if (token.Is("}")) {
                if (m_scopes.empty()) {
                    return Fail("unbalanced braces: the '}' on line " + std::to_string(line) +
                                " closes nothing");
                }
                m_prefix.resize(m_scopes.back().outerPrefix);
                m_scopes.pop_back();
                statement = ++at;
            } else if (token.Is("{")) {
                const std::size_t next = OpenBrace(statement, at);
                if (next == kNone) {
                    return Fail("unbalanced braces: the '{' on line " + std::to_string(line) +
                                " is never closed");
                }
                // A statement kept goes on past an initialiser's braces to its `;`.
                if (!m_keepStatement) {
                    statement = next;
                }
                at = next;
            } else {
                ++at;
            }
        }
        if (!m_scopes.empty()) {
            return Fail("unbalanced braces: the '{' on line " +
                        std::to_string(m_scopes.back().openLine) + " is never closed");
        }
        NoteBranchesBefore(static_cast<std::uint32_t>(-1));
        AddDroppedBranches();
        MarkIgnored();
        return std::move(m_result);
    }

private:
    ScanResult Fail(std::string problem) {
        m_result.functions.clear();
        m_result.problem = std::move(problem);
        return std::move(m_result);
    }

    // Whether there is a token at `at`, cutting it when the scan first reaches it.
    bool At(std::size_t at) { return at < m_tokens.Size() || m_tokens.CutNext(); }

    // Past a parenthesised group at namespace level, braces inside included (`Base({})`,
    // `decltype(T{})`). A `;` outside those braces, or a `}` that closes none of them, ends it
    // there, so that a stray `(` cannot swallow the rest of the file.
    std::size_t SkipGroup(std::size_t open) {
        std::size_t depth = 0;
        std::size_t braces = 0;
        for (std::size_t at = open; At(at); ++at) {
            const std::string_view text = m_tokens[at].Text();
            if (text == "(" || text == "[") {
                ++depth;
            } else if (text == ")" || text == "]") {
                if (--depth == 0) {
                    return at + 1;
                }
            } else if (text == "{") {
                ++braces;
            } else if (text == "}" && braces > 0) {
                --braces;
            } else if ((text == ";" && braces == 0) || text == "}") {
                return at;
            }
        }
        return m_tokens.Size();
    }

    // The `}` matching the `{` at `open`, or kNone.
    std::size_t CloseOf(std::size_t open) {
        std::size_t depth = 0;
        for (std::size_t at = open; At(at); ++at) {
            if (m_tokens[at].Is("{")) {
                ++depth;
            } else if (m_tokens[at].Is("}") && --depth == 0) {
                return at;
            }
        }
        return kNone;
    }

    // Handles the `{` at `open` after the statement from `statement`; the token to go on
    // at, or kNone when the brace is never closed. Sets m_keepStatement when the
    // statement goes on after it.
    std::size_t OpenBrace(std::size_t statement, std::size_t open) {
        const StatementReading reading = ReadStatement(m_tokens.Kept(statement, open));
        m_keepStatement = false;
        switch (reading.kind) {
            case BraceKind::kNamespace:
            case BraceKind::kClass:
            case BraceKind::kLinkage:
                m_scopes.push_back({m_tokens[open].line, m_prefix.size()});
                // Anonymous namespaces and linkage blocks add nothing to the names in them.
                if (!reading.name.empty()) {
                    m_prefix += reading.name;
                    m_prefix += "::";
                }
                return open + 1;
            case BraceKind::kFunction:
                return Function(reading, statement);
            case BraceKind::kMemberInitializer:
            case BraceKind::kOther: {
                // An initialiser's statement goes on to its `;`; after a block of another
                // use (an enum's list, code that a macro makes a function of) a new one starts.
                m_keepStatement = reading.kind == BraceKind::kMemberInitializer || reading.assigned;
                const std::size_t close = CloseOf(open);
                return close == kNone ? kNone : close + 1;
            }
        }
        return kNone;
    }

    // Past the body of the function whose `{` is the last token cut.
    std::size_t Function(const StatementReading& reading, std::size_t statement) {
        FoundFunction function;
        // The body's `{` is the last token cut: the body is passed uncut, and only its
        // closing brace cut.
        BodyFigures figures;
        const std::size_t body = PassBody(m_tokens.Uncut(), figures);
        if (body == std::string_view::npos) {
            return kNone;
        }
        m_tokens.Pass(body);
        m_tokens.CutNext();
        const std::size_t close = m_tokens.Size() - 1;
        const std::string_view name =
            std::string_view(reading.name).substr(reading.name.starts_with("::") ? 2 : 0);
        // Made at its whole size at once, instead of grown by the name after the prefix.
        function.name.reserve(m_prefix.size() + name.size());
        function.name.append(m_prefix).append(name);
        const Token& nameToken = m_tokens[statement + reading.nameToken];
        const Token& startToken = m_tokens[statement + reading.startToken];
        function.start = startToken.line;
        function.line = nameToken.line;
        function.column = ColumnOf(m_source.code, nameToken);
        function.end = m_tokens[close].line;
        // The cleaned code keeps every line end where the text has it.
        const std::string_view code = m_source.code;
        const std::size_t before =
            code.rfind('\n', static_cast<std::size_t>(startToken.start - code.data()));
        function.textBegin = before == std::string_view::npos ? 0 : before + 1;
        const std::size_t after =
            code.find('\n', static_cast<std::size_t>(m_tokens[close].start - code.data()));
        function.textEnd = after == std::string_view::npos ? code.size() : after + 1;
        function.figures[Index(Metric::kCcn)] = figures.ccn;
        function.figures[Index(Metric::kParams)] = reading.params;
        function.figures[Index(Metric::kDepth)] = figures.deepest;
        function.figures[Index(Metric::kNloc)] =
            static_cast<std::int64_t>(std::count(m_source.hasCode.begin() + function.start - 1,
                                                 m_source.hasCode.begin() + function.end, 1));
        m_result.functions.push_back(std::move(function));
        return close + 1;
    }

    // Keeps the scope of each dropped branch that the scan has passed before `line`.
    void NoteBranchesBefore(std::uint32_t line) {
        while (m_branchScopes.size() < m_source.dropped.size() &&
               m_source.dropped[m_branchScopes.size()].line < line) {
            m_branchScopes.push_back(m_prefix);
        }
    }

    // The functions that stand whole in a dropped #if branch outside every function found,
    // as a scan of that branch alone finds them.
    void AddDroppedBranches() {
        std::vector<FoundFunction> added;
        for (std::size_t index = 0; index < m_source.dropped.size(); ++index) {
            const DroppedBranch& branch = m_source.dropped[index];
            const bool inFunction = std::any_of(
                m_result.functions.begin(), m_result.functions.end(), [&](const FoundFunction& f) {
                    return f.start <= branch.line && branch.line <= f.end;
                });
            if (inFunction) {
                continue;
            }
            ScanResult scan =
                CScanner(m_text.substr(branch.begin, branch.end - branch.begin), m_choice).Run();
            for (FoundFunction& function : scan.functions) {
                function.name = m_branchScopes[index] + function.name;
                function.start += branch.line - 1;
                function.line += branch.line - 1;
                function.end += branch.line - 1;
                function.textBegin += branch.begin;
                function.textEnd += branch.begin;
                added.push_back(std::move(function));
            }
        }
        if (added.empty()) {
            return;
        }
        // Functions of the kept text win over those of a branch that overlap them.
        std::vector<FoundFunction>& functions = m_result.functions;
        for (FoundFunction& function : added) {
            const bool overlaps =
                std::any_of(functions.begin(), functions.end(), [&](const FoundFunction& f) {
                    return function.start < f.end && f.start < function.end;
                });
            if (!overlaps) {
                functions.push_back(std::move(function));
            }
        }
        std::stable_sort(
            functions.begin(), functions.end(),
            [](const FoundFunction& a, const FoundFunction& b) { return a.start < b.start; });
    }

    // A mark counts for the function it stands in, or for the one starting on the next
    // line when no other function holds the mark's line.
    void MarkIgnored() {
        const std::vector<IgnoreMark>& marks = m_source.ignores;
        std::uint32_t previousEnd = 0;
        for (FoundFunction& function : m_result.functions) {
            const std::uint32_t from =
                function.start > previousEnd + 1 ? function.start - 1 : function.start;
            auto mark = std::lower_bound(
                marks.begin(), marks.end(), from,
                [](const IgnoreMark& m, std::uint32_t line) { return m.line < line; });
            for (; mark != marks.end() && mark->line <= function.end; ++mark) {
                function.ignored = static_cast<MetricSet>(function.ignored | mark->metrics);
            }
            previousEnd = function.end;
        }
    }

    std::string_view m_text;
    BranchChoice m_choice;
    CleanedSource m_source;
    std::vector<std::string> m_branchScopes;  // the scope prefix of each dropped branch
    CTokenList m_tokens;
    std::vector<Scope> m_scopes;
    std::string m_prefix;  // the names of m_scopes, each followed by "::": "ns::CClass::"
    bool m_keepStatement = false;
    ScanResult m_result;
};

}  // namespace

ScanResult ScanFunctions(std::string_view text) {
    ScanResult first = CScanner(text, BranchChoice::kFirst).Run();
    if (!first.problem.starts_with("unbalanced braces")) {
        return first;
    }
    // Braces that pair only across two groups testing one macro both ways.
    ScanResult consistent = CScanner(text, BranchChoice::kConsistent).Run();
    return consistent.problem.empty() ? consistent : first;
}

}  // namespace report
