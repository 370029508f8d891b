#include "analysis/LineIndex.h"

#include <algorithm>

namespace {

bool IsControl(const std::string& text, CWordSearcher& searcher) {
    return searcher.Search(text, "if") || searcher.Search(text, "while") ||
           searcher.Search(text, "do") || searcher.Search(text, "switch");
}

std::int32_t BraceStep(const std::string& text, CWordSearcher& searcher) {
    return (searcher.Search(text, "{") ? 1 : 0) - (searcher.Search(text, "}") ? 1 : 0);
}

}  // namespace

void CLineIndex::Reset(const std::vector<std::string>& lines, CWordSearcher& searcher) {
    m_lineCount = lines.size();
    m_leaves = 1;
    while (m_leaves < m_lineCount) {
        m_leaves *= 2;
    }
    m_tree.assign(2 * m_leaves, Range{});
    m_controls.clear();
    for (std::size_t line = 0; line < m_lineCount; ++line) {
        const std::int32_t step = BraceStep(lines[line], searcher);
        m_tree[m_leaves + line] = Range{step, std::min(step, 0)};
        if (IsControl(lines[line], searcher)) {
            m_controls.insert(m_controls.end(), line);
        }
    }
    for (std::size_t node = m_leaves - 1; node > 0; --node) {
        const Range& left = m_tree[2 * node];
        const Range& right = m_tree[2 * node + 1];
        m_tree[node] = Range{left.sum + right.sum, std::min(left.lowest, left.sum + right.lowest)};
    }
}

void CLineIndex::Update(std::size_t line, const std::string& text, CWordSearcher& searcher) {
    SetStep(line, BraceStep(text, searcher));
    if (IsControl(text, searcher)) {
        m_controls.insert(line);
    } else {
        m_controls.erase(line);
    }
}

void CLineIndex::SetStep(std::size_t line, std::int32_t step) {
    std::size_t node = m_leaves + line;
    m_tree[node] = Range{step, std::min(step, 0)};
    for (node /= 2; node > 0; node /= 2) {
        const Range& left = m_tree[2 * node];
        const Range& right = m_tree[2 * node + 1];
        m_tree[node] = Range{left.sum + right.sum, std::min(left.lowest, left.sum + right.lowest)};
    }
}

std::size_t CLineIndex::ClosingBrace(std::size_t input) const {
    if (input + 1 >= m_lineCount) {
        return m_lineCount;
    }
    std::int32_t running = 0;
    const std::size_t found = FirstReaching(1, 0, m_leaves - 1, input + 1, running);
    return std::min(found, m_lineCount);
}

// The first line at or after `start`, within the node's range [from, to], where the
// running sum of steps since `start` reaches -1; `running` carries the sum of the
// lines passed so far. Returns the number of lines when there is none.
std::size_t CLineIndex::FirstReaching(std::size_t node, std::size_t from, std::size_t to,
                                      std::size_t start, std::int32_t& running) const {
    if (to < start) {
        return m_lineCount;
    }
    if (from >= start && running + m_tree[node].lowest > -1) {
        running += m_tree[node].sum;
        return m_lineCount;
    }
    if (from == to) {
        return from;
    }
    const std::size_t middle = from + (to - from) / 2;
    const std::size_t left = FirstReaching(2 * node, from, middle, start, running);
    if (left != m_lineCount) {
        return left;
    }
    return FirstReaching(2 * node + 1, middle + 1, to, start, running);
}

std::size_t CLineIndex::NextControl(std::size_t first) const {
    const auto found = m_controls.lower_bound(first);
    return found == m_controls.end() ? m_lineCount : *found;
}
