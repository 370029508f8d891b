#include "report/CleanSource.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "report/WordBytes.h"

namespace report {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// The metrics a "quillmoss: ignore ..." marker in `comment` names, or 0 without one.
MetricSet IgnoredMetrics(std::string_view comment, std::size_t& markerAt) {
    constexpr std::string_view kMarker = "quillmoss:";
    const std::size_t marker = comment.find(kMarker);
    if (marker == std::string_view::npos) {
        return 0;
    }
    std::string_view rest = comment.substr(marker + kMarker.size());
    rest = Trim(rest);
    constexpr std::string_view kIgnore = "ignore";
    if (!rest.starts_with(kIgnore)) {
        return 0;
    }
    markerAt = marker;
    rest.remove_prefix(kIgnore.size());
    MetricSet named = 0;
    while (true) {
        while (!rest.empty() && (IsBlank(rest.front()) || rest.front() == ',')) {
            rest.remove_prefix(1);
        }
        std::size_t length = 0;
        while (length < rest.size() && IsWordChar(rest[length])) {
            ++length;
        }
        const std::optional<Metric> metric = MetricNamed(rest.substr(0, length));
        if (!metric) {
            break;
        }
        named = static_cast<MetricSet>(named | Bit(*metric));
        rest.remove_prefix(length);
    }
    return named == 0 ? kAllMetrics : named;
}

// Whether [at, end) holds a byte that is no blank: a block at a time past a line's
// indentation, most of which is whole blocks of it.
bool HoldsNonBlank(const char* at, const char* end) {
    for (; end - at >= static_cast<std::ptrdiff_t>(sizeof(ByteBlock)); at += sizeof(ByteBlock)) {
        const ByteBlock bytes = LoadBlock(at);
        const ByteBlock blanks = (bytes == Splat(' ')) | (bytes == Splat('\t')) |
                                 (bytes == Splat('\r')) | (bytes == Splat('\f')) |
                                 (bytes == Splat('\v'));
        if (FirstSetByte(~blanks) < sizeof(ByteBlock)) {
            return true;
        }
    }
    return std::any_of(at, end, [](char c) { return !IsBlank(c); });
}

bool IsSpecial(char c) {
    return c == '\\' || c == '\n' || c == '/' || c == '"' || c == '\'' || c == '#';
}

// The first byte from `at` on that starts a comment, literal, directive, continuation or
// line end, or the size of the text: everything before it is copied as it stands.
std::size_t NextSpecial(std::string_view text, std::size_t at) {
    for (; at + sizeof(ByteBlock) <= text.size(); at += sizeof(ByteBlock)) {
        const ByteBlock bytes = LoadBlock(text.data() + at);
        const ByteBlock hits = (bytes == Splat('\\')) | (bytes == Splat('\n')) |
                               (bytes == Splat('/')) | (bytes == Splat('"')) |
                               (bytes == Splat('\'')) | (bytes == Splat('#'));
        if (const std::size_t first = FirstSetByte(hits); first < sizeof(ByteBlock)) {
            return at + first;
        }
    }
    while (at < text.size() && !IsSpecial(text[at])) {
        ++at;
    }
    return at;
}

// The first byte from `at` that is `quote`, a backslash or a line end, or the size of the
// text: what ends, escapes or cuts short a literal's contents.
std::size_t NextInLiteral(std::string_view text, std::size_t at, char quote) {
    for (; at + sizeof(ByteBlock) <= text.size(); at += sizeof(ByteBlock)) {
        const ByteBlock bytes = LoadBlock(text.data() + at);
        const ByteBlock hits =
            (bytes == Splat(quote)) | (bytes == Splat('\\')) | (bytes == Splat('\n'));
        if (const std::size_t first = FirstSetByte(hits); first < sizeof(ByteBlock)) {
            return at + first;
        }
    }
    while (at < text.size() && text[at] != quote && text[at] != '\\' && text[at] != '\n') {
        ++at;
    }
    return at;
}

// One #if group: whether its current branch is kept, and whether one of its branches was.
struct Conditional {
    bool active = true;
    bool taken = false;
    bool parentActive = true;
    bool dropping = false;  // the current branch is one of CleanedSource::dropped
};

class CCleaner {
public:
    CCleaner(std::string_view text, BranchChoice choice) : m_text(text), m_choice(choice) {
        // A copy, of which what is not code is blanked: most of a text is code, and copying
        // it run by run cost more than blanking the rest.
        m_out.code.assign(text);
        // Grown line by line: counting the lines first would read the whole text once more.
        m_out.hasCode.push_back(0);
    }

    CleanedSource Run() {
        while (m_at < m_text.size() && m_out.problem.empty()) {
            Step();
        }
        if (!m_out.problem.empty()) {
            const std::string_view rest = m_text.substr(m_at);
            m_out.hasCode.resize(
                m_line + static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')));
        }
        if (m_inDirective) {
            FinishDirective(m_text.size());
        }
        // A branch left open at the end runs to the end.
        for (const Conditional& group : m_conditionals) {
            if (group.dropping) {
                m_out.dropped.back().end = m_text.size();
            }
        }
        return std::move(m_out);
    }

private:
    char At(std::size_t position) const {
        return position < m_text.size() ? m_text[position] : '\0';
    }

    // The length of a line end starting at `position` after a backslash, or 0.
    std::size_t ContinuationAt(std::size_t position) const {
        if (At(position) == '\n') {
            return 1;
        }
        return At(position) == '\r' && At(position + 1) == '\n' ? 2 : 0;
    }

    void Step() {
        const char c = m_text[m_at];
        if (!IsSpecial(c)) {
            PlainRun();
            return;
        }
        if (c == '\\') {
            if (const std::size_t end = ContinuationAt(m_at + 1); end > 0) {
                // The backslash and a carriage return before the line feed.
                Blank(m_at, m_at + end);
                m_at += 1 + end;
                NewLine();
                return;
            }
        }
        if (c == '\n') {
            if (m_inDirective) {
                FinishDirective(m_at);
            }
            ++m_at;
            NewLine();
            m_lineStart = true;
            return;
        }
        if (c == '/' && At(m_at + 1) == '/') {
            LineComment();
            return;
        }
        if (c == '/' && At(m_at + 1) == '*') {
            BlockComment();
            return;
        }
        MarkCode();
        if (m_lineStart && c == '#') {
            Blank(m_at, m_at + 1);
            m_inDirective = true;
            m_directiveStart = m_at;
            m_lineStart = false;
            ++m_at;
            return;
        }
        m_lineStart = false;
        if (c == '"' && RawPrefixBefore(m_at)) {
            RawString();
            return;
        }
        if (c == '"' || (c == '\'' && !InNumber(m_at))) {
            Literal(c);
            return;
        }
        // A slash, a backslash, a '#' inside a line or a digit separator.
        Emit(m_at);
        ++m_at;
    }

    // Words, blanks and other punctuation, up to the next byte that needs a look of its
    // own. The run holds no line end, so it is on one line.
    void PlainRun() {
        const std::size_t end = NextSpecial(m_text, m_at);
        // Once the line is marked, code was seen on it and it no longer starts.
        if (m_markedLine != m_line && HoldsNonBlank(m_text.data() + m_at, m_text.data() + end)) {
            MarkCode();
            m_lineStart = false;
        }
        if (!Keeps()) {
            Blank(m_at, end);
        }
        m_at = end;
    }

    // Whether the quote at `quote` follows the digits of a number: 1'000 separates digits.
    bool InNumber(std::size_t quote) const {
        std::size_t start = quote;
        while (start > 0 && IsWordChar(m_text[start - 1])) {
            --start;
        }
        return start < quote && IsDigit(m_text[start]);
    }

    void NewLine() {
        ++m_line;
        m_out.hasCode.push_back(0);
    }

    void MarkCode() {
        if (m_line != m_markedLine) {
            m_out.hasCode[m_line - 1] = 1;
            m_markedLine = m_line;
        }
    }

    // Whether the code here is kept: it is in no directive and in a branch that is kept.
    bool Keeps() const { return !m_inDirective && Active(); }

    void Blank(std::size_t from, std::size_t to) {
        std::fill(m_out.code.begin() + static_cast<std::ptrdiff_t>(from),
                  m_out.code.begin() + static_cast<std::ptrdiff_t>(to), ' ');
    }

    // Keeps the byte at `position` where code is kept, else blanks it.
    void Emit(std::size_t position) {
        if (!Keeps()) {
            m_out.code[position] = ' ';
        }
    }

    bool Active() const { return m_conditionals.empty() || m_conditionals.back().active; }

    // Counts the line ends in [from, to), putting them back in the code, which is blanked
    // there. The search stops at `to`, as the line end after a literal may lie far beyond it.
    void SkipLines(std::size_t from, std::size_t to) {
        const std::string_view span = m_text.substr(0, to);
        for (std::size_t end = span.find('\n', from); end != std::string_view::npos;
             end = span.find('\n', end + 1)) {
            m_out.code[end] = '\n';
            NewLine();
        }
    }

    // `oneLine`: the comment holds no line end, so there are none to look for.
    void Comment(std::size_t from, std::size_t to, bool oneLine) {
        const std::uint32_t firstLine = m_line;
        std::size_t markerAt = 0;
        const std::string_view text = m_text.substr(from, to - from);
        if (const MetricSet metrics = IgnoredMetrics(text, markerAt); metrics != 0) {
            const auto before = text.substr(0, markerAt);
            const auto lines =
                static_cast<std::uint32_t>(std::count(before.begin(), before.end(), '\n'));
            m_out.ignores.push_back({firstLine + lines, metrics});
        }
        Blank(from, to);
        if (!oneLine) {
            SkipLines(from, to);
        }
    }

    void LineComment() {
        // A backslash at the end carries the comment on to the next line.
        std::size_t end = m_text.find('\n', m_at + 2);
        bool oneLine = true;
        while (end != std::string_view::npos && end > m_at + 2 &&
               (m_text[end - 1] == '\\' || (m_text[end - 1] == '\r' && m_text[end - 2] == '\\'))) {
            end = m_text.find('\n', end + 1);
            oneLine = false;
        }
        if (end == std::string_view::npos) {
            end = m_text.size();
        }
        Comment(m_at, end, oneLine);
        m_at = end;
    }

    void BlockComment() {
        const std::size_t close = m_text.find("*/", m_at + 2);
        if (close == std::string_view::npos) {
            m_out.problem =
                "a comment that never ends (opened on line " + std::to_string(m_line) + ")";
            return;
        }
        Comment(m_at, close + 2, false);
        m_at = close + 2;
    }

    // R"...", u8R"...", LR"...", uR"..." and UR"...": the word right before the quote.
    bool RawPrefixBefore(std::size_t quote) const {
        std::size_t begin = quote;
        while (begin > 0 && IsWordChar(m_text[begin - 1])) {
            --begin;
        }
        const std::string_view prefix = m_text.substr(begin, quote - begin);
        return prefix == "R" || prefix == "u8R" || prefix == "LR" || prefix == "uR" ||
               prefix == "UR";
    }

    void RawString() {
        const std::size_t open = m_text.find('(', m_at + 1);
        constexpr std::size_t kLongestDelimiter = 16;
        if (open == std::string_view::npos || open - m_at - 1 > kLongestDelimiter) {
            // Not a raw string after all: the quote opens a plain literal.
            Literal('"');
            return;
        }
        const std::string closing =
            ")" + std::string(m_text.substr(m_at + 1, open - m_at - 1)) + "\"";
        const std::size_t close = m_text.find(closing, open + 1);
        if (close == std::string_view::npos) {
            m_out.problem =
                "a raw string that never ends (opened on line " + std::to_string(m_line) + ")";
            return;
        }
        const std::size_t last = close + closing.size() - 1;
        Blank(m_at + 1, last);
        Emit(m_at);
        Emit(last);
        const std::uint32_t firstLine = m_line;
        SkipLines(m_at, last);
        for (std::uint32_t line = firstLine; line <= m_line; ++line) {
            m_out.hasCode[line - 1] = 1;
        }
        m_at = last + 1;
    }

    // A string or character literal. One left open at the end of its line ends there, as
    // a compiler would reject it anyway; its quote is then not kept, so quotes in the code
    // always pair.
    void Literal(char quote) {
        std::size_t end = NextInLiteral(m_text, m_at + 1, quote);
        while (end < m_text.size() && m_text[end] == '\\') {
            // An escape, or a continuation of the literal on the next line.
            if (end + 1 < m_text.size()) {
                end += 1 + (ContinuationAt(end + 1) > 0 ? ContinuationAt(end + 1) : 1);
            } else {
                ++end;
            }
            end = NextInLiteral(m_text, end, quote);
        }
        const std::uint32_t firstLine = m_line;
        Blank(m_at + 1, end);
        SkipLines(m_at, end);
        for (std::uint32_t line = firstLine; line <= m_line; ++line) {
            m_out.hasCode[line - 1] = 1;
        }
        if (end < m_text.size() && m_text[end] == quote) {
            Emit(m_at);
            Emit(end);
            m_at = end + 1;
        } else {
            Blank(m_at, m_at + 1);
            m_at = end;
        }
    }

    // Keeps or drops the lines that follow an #if, #ifdef, #ifndef, #elif, #else or #endif.
    void FinishDirective(std::size_t end) {
        m_inDirective = false;
        std::string_view text =
            Trim(m_text.substr(m_directiveStart + 1, end - m_directiveStart - 1));
        std::size_t length = 0;
        while (length < text.size() && IsWordChar(text[length])) {
            ++length;
        }
        const std::string_view keyword = text.substr(0, length);
        std::string_view condition = text.substr(length);
        condition = Trim(condition.substr(0, std::min(condition.find("//"), condition.find("/*"))));
        const bool zero = condition == "0";
        const bool opens = keyword == "if" || keyword == "ifdef" || keyword == "ifndef";
        const bool turns = keyword == "elif" || keyword == "else";
        if (!opens && (m_conditionals.empty() || (!turns && keyword != "endif"))) {
            return;
        }
        if (!opens) {
            EndDroppedBranch();
        }
        if (opens) {
            const bool parent = Active();
            const bool keep = Keeps(keyword, condition, zero);
            m_conditionals.push_back({parent && keep, keep, parent});
        } else if (keyword == "elif") {
            Conditional& group = m_conditionals.back();
            group.active = group.parentActive && !group.taken && !zero;
            group.taken = group.taken || !zero;
        } else if (keyword == "else") {
            Conditional& group = m_conditionals.back();
            group.active = group.parentActive && !group.taken;
            group.taken = true;
        } else {
            m_conditionals.pop_back();
            return;
        }
        // A branch dropped in kept text is scanned on its own; a literal 0 is dead code.
        Conditional& group = m_conditionals.back();
        if (group.parentActive && !group.active && !zero) {
            group.dropping = true;
            const std::size_t begin = std::min(end + 1, m_text.size());
            m_out.dropped.push_back({begin, begin, m_line + 1});
        }
    }

    // Whether the first branch of the group that `keyword` and `condition` open is kept.
    // Agreeing with earlier groups, a macro tested defined in one and not in the other
    // keeps a single reading of both.
    bool Keeps(std::string_view keyword, std::string_view condition, bool zero) {
        if (m_choice == BranchChoice::kFirst) {
            return keyword != "if" || !zero;
        }
        bool defined = keyword != "ifndef";
        std::string_view macro = condition;
        if (keyword == "if") {
            defined = !macro.starts_with('!');
            macro = Trim(macro.substr(defined ? 0 : 1));
            if (!macro.starts_with("defined")) {
                return !zero;
            }
            macro = Trim(macro.substr(std::string_view("defined").size()));
            if (macro.starts_with('(') && macro.ends_with(')')) {
                macro = Trim(macro.substr(1, macro.size() - 2));
            }
        }
        if (macro.empty() || !std::all_of(macro.begin(), macro.end(), IsWordChar)) {
            return keyword != "if" || !zero;
        }
        const auto [assumed, inserted] = m_assumed.try_emplace(std::string(macro), defined);
        return inserted || assumed->second == defined;
    }

    void EndDroppedBranch() {
        Conditional& group = m_conditionals.back();
        if (group.dropping) {
            m_out.dropped.back().end = m_directiveStart;
            group.dropping = false;
        }
    }

    std::string_view m_text;
    BranchChoice m_choice;
    // kConsistent: whether each macro tested so far was taken as defined.
    std::map<std::string, bool, std::less<>> m_assumed;
    CleanedSource m_out;
    std::size_t m_at = 0;
    std::uint32_t m_line = 1;
    std::uint32_t m_markedLine = 0;  // the last line MarkCode marked
    bool m_lineStart = true;
    bool m_inDirective = false;
    std::size_t m_directiveStart = 0;
    std::vector<Conditional> m_conditionals;
};

}  // namespace

CleanedSource CleanSource(std::string_view text, BranchChoice choice) {
    return CCleaner(text, choice).Run();
}

}  // namespace report
