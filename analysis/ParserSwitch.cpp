// Switch statements and their case and default branches.
#include <algorithm>

#include "analysis/Parser.h"

namespace {

// Plain substring tests: any line holding these words is taken as a label line.
bool Contains(const std::string& line, const char* word) {
    return line.find(word) != std::string::npos;
}

bool IsLabelLine(const std::string& line) {
    return Contains(line, "case") || Contains(line, "default");
}

}  // namespace

CParser::Position CParser::ParseSwitch(Position input) {
    AddNode(m_lines[input], "switch");
    Position j = input;
    FindOpeningBrace(j);
    const Position close = FindClosingBrace(j);
    ++m_level;
    while (j < close && j < End()) {
        if (!IsLabelLine(m_lines[j])) {
            ++j;
            continue;
        }
        CutAfterColon(m_lines[j]);
        TrimSpaces(m_lines[j]);
        Reindex(j);
        // A header such as 'switch (lowercase(c)) {' is no label line of its own
        // switch: taken as one, its branch would start this same switch again.
        if (j == input && Holds(j, "switch")) {
            ++j;
            continue;
        }
        if (m_lines[j].empty()) {
            j = Next(j);
        }
        const Position resume = ParseCase(j);
        j = resume == j ? Next(j) : resume;
    }
    m_casenum = 0;
    --m_level;
    return j;
}

CParser::Position CParser::ParseCase(Position input) {
    ++m_casenum;
    Position k = input;
    if (FindOpeningBrace(k)) {
        const Position close = FindClosingBrace(k);
        ++m_level;
        m_incase = true;
        if (IsPlainBlock(k, close)) {
            AddNode(m_blockLabel, "case");
        } else {
            // Where a construct ran past the closing line, scanning goes on after it.
            k = std::max(close, WalkTo(k, close));
        }
        m_incase = false;
        --m_level;
        return k;
    }
    // A branch without braces runs to the next label, a break or the closing brace.
    ++m_level;
    bool plain = true;
    while (k < End()) {
        m_incase = true;
        const Position resume = ParseStatement(k);
        if (resume == k) {
            ++k;
            if (Holds(k, "}")) {
                m_incase = false;
                break;
            }
        } else {
            k = resume;
            plain = false;
        }
        m_incase = false;
        if (k < End() && (IsLabelLine(m_lines[k]) || Contains(m_lines[k], "break"))) {
            break;
        }
    }
    if (plain) {
        m_incase = true;
        AddNode(m_blockLabel, "case");
        m_incase = false;
    }
    --m_level;
    return k;
}

void CParser::CutAfterColon(std::string& line) {
    CutAfter(line, ":");
}
