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
LineEnd FindLineEnd(const std::string& text, std::size_t start, std::size_t bound) {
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
bool IsInsideLiteral(const std::string& line, std::size_t position) {
    const std::size_t open = line.find('"');
    if (open == std::string::npos || position <= open) {
        return false;
    }
    const std::size_t close = line.find('"', open + 1);
    return close == std::string::npos || position < close;
}

// Only the first occurrence of a marker counts; inside a literal it counts as absent.
bool FindMarker(const std::string& line, const char* marker, std::size_t& position) {
    const std::size_t found = line.find(marker);
    if (found == std::string::npos || IsInsideLiteral(line, found)) {
        return false;
    }
    position = found;
    return true;
}

}  // namespace

void TrimSpaces(std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
        line.clear();
        return;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    line.erase(0, first);
}

void CLinePreparation::Prepare(const std::string& text, std::int32_t length,
                               std::vector<std::string>& lines,
                               std::vector<std::int32_t>& sourceLines) {
    // The length bounds the reading: no byte beyond it becomes part of a line.
    std::size_t remaining = length > 0 ? static_cast<std::size_t>(length) : 0;
    // The lines of the call before are written over, each keeping its room: a parser used
    // again, function after function, then allocates for few of them (a line longer than
    // fits in the string itself takes a block of its own).
    std::size_t kept = 0;
    sourceLines.clear();
    // Room for every line at once: growing the lists moved each line several times.
    const std::size_t bounded = std::min(remaining, text.size());
    const std::size_t lineCount = CountLineEnds(std::string_view(text).substr(0, bounded)) + 1;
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
        // and hash steps would cut: only its blanks and line end are trimmed, before it is
        // copied, so that most lines fit in the string itself.
        const bool marked = m_inComment || lineEnd.marked;
        std::string& line = kept < lines.size() ? lines[kept] : lines.emplace_back();
        line.assign(marked ? piece : Trimmed(piece, lineEnd.carriage));
        if (marked) {
            StripComments(line);
            TrimLine(line);
            CutAtHash(line);
        }
        if (!line.empty()) {
            ++kept;
            sourceLines.push_back(number);
        }
    }
    lines.resize(kept);
}

void CLinePreparation::StripComments(std::string& line) {
    std::size_t position = 0;
    if (FindLineComment(line, position)) {
        line.erase(position);
    }
    if (m_inComment || line.find("/*") != std::string::npos) {
        StripBlockComment(line);
    }
}

void CLinePreparation::StripBlockComment(std::string& line) {
    std::size_t end = 0;
    if (m_inComment) {
        if (FindCommentEnd(line, end)) {
            line.erase(0, end + 2);
        } else {
            line.clear();
        }
        return;
    }
    std::size_t start = 0;
    if (!FindCommentStart(line, start)) {
        return;
    }
    // The end is looked for from the start of the line, as the first "*/" of it.
    if (FindCommentEnd(line, end)) {
        line = line.substr(0, start) + line.substr(end + 2);
    } else {
        line.erase(start);
    }
}

std::string_view CLinePreparation::Trimmed(std::string_view line, bool mayHoldCarriage) {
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

void CLinePreparation::TrimLine(std::string& line) {
    const std::string_view kept = Trimmed(line);
    const auto first = static_cast<std::size_t>(kept.data() - line.data());
    line.erase(first + kept.size());
    line.erase(0, first);
}

void CLinePreparation::CutAtHash(std::string& line) {
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) {
        line.erase(hash);
    }
}

bool CLinePreparation::FindLineComment(const std::string& line, std::size_t& position) {
    return FindMarker(line, "//", position);
}

bool CLinePreparation::FindCommentStart(const std::string& line, std::size_t& position) {
    if (!FindMarker(line, "/*", position)) {
        return false;
    }
    m_inComment = true;
    return true;
}

bool CLinePreparation::FindCommentEnd(const std::string& line, std::size_t& position) {
    if (!FindMarker(line, "*/", position)) {
        return false;
    }
    m_inComment = false;
    return true;
}
