#include "analysis/LinePreparation.h"

#include <algorithm>

#include "analysis/ByteBlock.h"
#include "analysis/LineEnds.h"

namespace {

// Where the line from `start` ends, at its '\n' or at `bound`, and what the preparation
// must look for in it.
struct LineEnd {
    std::size_t end = 0;
    bool marked = false;    // it holds a '/' or a '#'
    bool carriage = false;  // it holds a '\r'
};

// One reading of the line, sixteen bytes at a time while they lie before `bound`, where a
// search for each byte would read it four times.
LineEnd FindLineEnd(std::string_view text, std::size_t start, std::size_t bound) {
    using blocks::AnySet;
    using blocks::ByteBlock;
    using blocks::FirstSetByte;
    using blocks::Splat;
    std::size_t at = start;
    ByteBlock marks{};
    ByteBlock carriages{};
    for (; at + sizeof(ByteBlock) <= bound; at += sizeof(ByteBlock)) {
        const ByteBlock bytes = blocks::LoadBlock(text.data() + at);
        const ByteBlock mark = (bytes == Splat('/')) | (bytes == Splat('#'));
        const ByteBlock carriage = bytes == Splat('\r');
        if (const std::size_t feed = FirstSetByte(bytes == Splat('\n')); feed < sizeof(ByteBlock)) {
            return {at + feed, AnySet(marks) || FirstSetByte(mark) < feed,
                    AnySet(carriages) || FirstSetByte(carriage) < feed};
        }
        marks |= mark;
        carriages |= carriage;
    }
    LineEnd line{at, AnySet(marks), AnySet(carriages)};
    for (; line.end < bound && text[line.end] != '\n'; ++line.end) {
        line.marked = line.marked || text[line.end] == '/' || text[line.end] == '#';
        line.carriage = line.carriage || text[line.end] == '\r';
    }
    return line;
}

// Is `position` inside the line's first string literal: after its first double quote
// and before the next one (everything after a lone quote counts as inside)?
bool IsInsideLiteral(std::string_view line, std::size_t position) {
    const std::size_t open = line.find('"');
    if (open == std::string_view::npos || position <= open) {
        return false;
    }
    const std::size_t close = line.find('"', open + 1);
    return close == std::string_view::npos || position < close;
}

// Only the first occurrence of a marker counts; inside a literal it counts as absent.
bool FindMarker(std::string_view line, const char* marker, std::size_t& position) {
    const std::size_t found = line.find(marker);
    if (found == std::string_view::npos || IsInsideLiteral(line, found)) {
        return false;
    }
    position = found;
    return true;
}

}  // namespace

void TrimSpaces(std::string_view& line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        line = line.substr(line.size());
        return;
    }
    line = line.substr(first, line.find_last_not_of(' ') + 1 - first);
}

void CLinePreparation::Prepare(std::string_view text, std::int32_t length, PreparedLines& lines,
                               std::vector<std::int32_t>& sourceLines, LineStore& store) {
    // The length bounds the reading: no byte beyond it becomes part of a line.
    std::size_t remaining = length > 0 ? static_cast<std::size_t>(length) : 0;
    lines.clear();
    sourceLines.clear();
    store.clear();
    // Room for every line at once: growing the lists moved each line several times.
    const std::size_t bounded = std::min(remaining, text.size());
    const std::size_t lineCount = CountLineEnds(text.substr(0, bounded)) + 1;
    lines.reserve(lineCount);
    sourceLines.reserve(lineCount);
    std::int32_t number = 0;
    // Lines as getline splits them: at each newline, the last one without; a text that
    // ends in a newline has no empty line after it.
    for (std::size_t start = 0; remaining > 0 && start < text.size();) {
        const LineEnd lineEnd = FindLineEnd(text, start, std::min(text.size(), start + remaining));
        const std::string_view piece(text.data() + start, lineEnd.end - start);
        start = lineEnd.end + 1;
        ++number;
        remaining = piece.size() >= remaining ? 0 : remaining - (piece.size() + 1);
        // A line without '/' or '#', outside a comment, holds nothing that the comment
        // and hash steps would cut: only its blanks and line end are trimmed.
        const bool marked = m_inComment || lineEnd.marked;
        std::string_view line = marked ? piece : Trimmed(piece, lineEnd.carriage);
        if (marked) {
            StripComments(line, store);
            line = Trimmed(line);
            CutAtHash(line);
        }
        if (!line.empty()) {
            lines.push_back(line);
            sourceLines.push_back(number);
        }
    }
}

void CLinePreparation::StripComments(std::string_view& line, LineStore& store) {
    std::size_t position = 0;
    if (FindLineComment(line, position)) {
        line = line.substr(0, position);
    }
    if (m_inComment || line.find("/*") != std::string_view::npos) {
        StripBlockComment(line, store);
    }
}

void CLinePreparation::StripBlockComment(std::string_view& line, LineStore& store) {
    std::size_t end = 0;
    if (m_inComment) {
        line = FindCommentEnd(line, end) ? line.substr(end + 2) : line.substr(line.size());
        return;
    }
    std::size_t start = 0;
    if (!FindCommentStart(line, start)) {
        return;
    }
    // The end is looked for from the start of the line, as the first "*/" of it.
    if (!FindCommentEnd(line, end) || end + 2 == line.size()) {
        line = line.substr(0, start);
    } else {
        // The text on both sides of the comment, which is no piece of the text.
        std::string& joined = store.emplace_back(line.substr(0, start));
        joined += line.substr(end + 2);
        line = joined;
    }
}

std::string_view CLinePreparation::Trimmed(std::string_view line, bool mayHoldCarriage) {
    // Most lines of a function without indentation have nothing to trim.
    if (!mayHoldCarriage && !line.empty() && line.front() != '\t' && line.front() != ' ' &&
        line.back() != ' ') {
        return line;
    }
    line.remove_prefix(std::min(line.find_first_not_of('\t'), line.size()));
    if (mayHoldCarriage) {
        line = line.substr(0, line.find('\r'));
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return line.substr(line.size());
    }
    return line.substr(first, line.find_last_not_of(' ') + 1 - first);
}

void CLinePreparation::CutAtHash(std::string_view& line) {
    line = line.substr(0, line.find('#'));
}

bool CLinePreparation::FindLineComment(std::string_view line, std::size_t& position) {
    return FindMarker(line, "//", position);
}

bool CLinePreparation::FindCommentStart(std::string_view line, std::size_t& position) {
    if (!FindMarker(line, "/*", position)) {
        return false;
    }
    m_inComment = true;
    return true;
}

bool CLinePreparation::FindCommentEnd(std::string_view line, std::size_t& position) {
    if (!FindMarker(line, "*/", position)) {
        return false;
    }
    m_inComment = false;
    return true;
}
