#include "analysis/LineIndex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "analysis/WordLetters.h"

namespace {

using word_letters::kClose;
using word_letters::kDo;
using word_letters::kIf;
using word_letters::kOpen;
using word_letters::kSwitch;
using word_letters::kWhile;
using word_letters::LettersOf;

Construct ConstructOf(std::string_view text, unsigned letters, CWordSearcher& searcher) {
    if ((letters & kIf) != 0 && searcher.Search(text, "if")) {
        return Construct::kIf;
    }
    if ((letters & kWhile) != 0 && searcher.Search(text, "while")) {
        return Construct::kWhile;
    }
    if ((letters & kDo) != 0 && searcher.Search(text, "do")) {
        return Construct::kDo;
    }
    if ((letters & kSwitch) != 0 && searcher.Search(text, "switch")) {
        return Construct::kSwitch;
    }
    return Construct::kNone;
}

bool HoldsOpen(std::string_view text, unsigned letters, CWordSearcher& searcher) {
    return (letters & kOpen) != 0 && searcher.Search(text, "{");
}

std::int32_t BraceStep(bool open, std::string_view text, unsigned letters,
                       CWordSearcher& searcher) {
    return (open ? 1 : 0) - ((letters & kClose) != 0 && searcher.Search(text, "}") ? 1 : 0);
}

// The first set bit at or after `bit` in `words`, or `words.size() * 64` when none is.
std::size_t FirstSetBit(const std::vector<std::uint64_t>& words, std::size_t bit) {
    constexpr std::size_t kWordBits = std::numeric_limits<std::uint64_t>::digits;
    std::size_t word = bit / kWordBits;
    if (word >= words.size()) {
        return words.size() * kWordBits;
    }
    std::uint64_t rest = words[word] & (~std::uint64_t{0} << (bit % kWordBits));
    while (rest == 0) {
        if (++word == words.size()) {
            return words.size() * kWordBits;
        }
        rest = words[word];
    }
    return word * kWordBits + static_cast<std::size_t>(std::countr_zero(rest));
}

}  // namespace

void CLineIndex::Reset(const PreparedLines& lines, CWordSearcher& searcher) {
    m_lineCount = lines.size();
    m_blockCount = (m_lineCount + kLinesPerBlock - 1) / kLinesPerBlock;
    m_leaves = 1;
    while (m_leaves < m_blockCount) {
        m_leaves *= 2;
    }
    m_steps.assign(m_lineCount, 0);
    m_chunks.assign((m_lineCount + kLinesPerChunk - 1) / kLinesPerChunk, ChunkRange{});
    m_tree.assign(2 * m_leaves, Range{});
    Clear(m_controls, m_lineCount);
    m_opens.assign(m_controls.lines.size(), 0);
    m_constructs.assign(m_lineCount, Construct::kNone);
    for (std::size_t line = 0; line < m_lineCount; ++line) {
        const unsigned letters = LettersOf(lines[line]);
        const bool open = HoldsOpen(lines[line], letters, searcher);
        SetOpen(line, open);
        m_steps[line] = static_cast<std::int8_t>(BraceStep(open, lines[line], letters, searcher));
        const Construct construct = ConstructOf(lines[line], letters, searcher);
        if (construct != Construct::kNone) {
            SetConstruct(line, construct);
        }
    }
    for (std::size_t chunk = 0; chunk < m_chunks.size(); ++chunk) {
        m_chunks[chunk] = ChunkRangeOf(chunk);
    }
    for (std::size_t block = 0; block < m_blockCount; ++block) {
        m_tree[m_leaves + block] = BlockRange(block);
    }
    for (std::size_t node = m_leaves - 1; node > 0; --node) {
        m_tree[node] = Joined(m_tree[2 * node], m_tree[2 * node + 1]);
    }
    m_closingsFound = false;
    m_farQuestions = 0;
}

void CLineIndex::FindClosings() const {
    // A count started at a line reaches zero at the first later line whose running sum of
    // steps is below the line's own, the steps being -1, 0 or 1: each line is held open
    // until such a line comes, and the lines held have sums that do not fall.
    Clear(m_changedSteps, m_lineCount);
    m_anyChanged = false;
    if (m_closingRoom < m_lineCount) {
        // Left uninitialised: the pass writes every line's answer, and the held lines touch
        // only the pages they reach.
        m_closings.reset(new std::uint32_t[m_lineCount]);
        m_openLines.reset(new OpenLine[m_lineCount]);
        m_closingRoom = m_lineCount;
    }
    const auto lineCount = static_cast<std::uint32_t>(m_lineCount);
    const std::int8_t* const steps = m_steps.data();
    std::uint32_t* const closings = m_closings.get();
    OpenLine* const bottom = m_openLines.get();
    OpenLine* top = bottom;
    std::int32_t sum = 0;
    for (std::uint32_t line = 0; line < lineCount; ++line) {
        const std::int8_t step = steps[line];
        sum += step;
        // Only a falling sum closes lines.
        while (step < 0 && top != bottom && top[-1].sum > sum) {
            --top;
            closings[top->line] = line;
        }
        *top++ = {line, sum};
    }
    // The lines still held never close.
    for (const OpenLine* held = bottom; held != top; ++held) {
        closings[held->line] = lineCount;
    }
    m_closingsFound = true;
}

void CLineIndex::Update(std::size_t line, std::string_view text, CWordSearcher& searcher) {
    const unsigned letters = LettersOf(text);
    const bool open = HoldsOpen(text, letters, searcher);
    SetOpen(line, open);
    if (const std::int32_t step = BraceStep(open, text, letters, searcher); step != m_steps[line]) {
        SetStep(line, step);
        // Before the pass there are no answers that the change could outdate.
        if (m_closingsFound) {
            Set(m_changedSteps, line, true);
            m_anyChanged = true;
        }
    }
    SetConstruct(line, ConstructOf(text, letters, searcher));
}

void CLineIndex::SetStep(std::size_t line, std::int32_t step) {
    m_steps[line] = static_cast<std::int8_t>(step);
    m_chunks[line / kLinesPerChunk] = ChunkRangeOf(line / kLinesPerChunk);
    std::size_t node = m_leaves + line / kLinesPerBlock;
    m_tree[node] = BlockRange(line / kLinesPerBlock);
    for (node /= 2; node > 0; node /= 2) {
        m_tree[node] = Joined(m_tree[2 * node], m_tree[2 * node + 1]);
    }
}

inline void CLineIndex::SetConstruct(std::size_t line, Construct construct) {
    m_constructs[line] = construct;
    Set(m_controls, line, construct != Construct::kNone);
}

void CLineIndex::Clear(LineSet& set, std::size_t lineCount) {
    set.lines.assign(lineCount / kLinesPerWord + 1, 0);
    set.words.assign(set.lines.size() / kLinesPerWord + 1, 0);
}

// Called for every line as it is indexed: where the calls stayed, they took a tenth of the
// index's instructions.
inline void CLineIndex::SetBit(std::vector<std::uint64_t>& bits, std::size_t index, bool set) {
    std::uint64_t& word = bits[index / kLinesPerWord];
    const std::uint64_t bit = std::uint64_t{1} << (index % kLinesPerWord);
    word = set ? word | bit : word & ~bit;
}

inline void CLineIndex::Set(LineSet& set, std::size_t line, bool in) {
    SetBit(set.lines, line, in);
    const std::size_t word = line / kLinesPerWord;
    SetBit(set.words, word, set.lines[word] != 0);
}

inline std::size_t CLineIndex::NextIn(const LineSet& set, std::size_t first,
                                      std::size_t lineCount) {
    if (first >= lineCount) {
        return lineCount;
    }
    // Within the word of `first`; then the next word that holds any, by its summary bit.
    const std::size_t word = first / kLinesPerWord;
    const std::uint64_t rest = set.lines[word] & (~std::uint64_t{0} << (first % kLinesPerWord));
    if (rest != 0) {
        return word * kLinesPerWord + static_cast<std::size_t>(std::countr_zero(rest));
    }
    const std::size_t next = FirstSetBit(set.words, word + 1);
    if (next >= set.lines.size()) {
        return lineCount;
    }
    return next * kLinesPerWord + static_cast<std::size_t>(std::countr_zero(set.lines[next]));
}

inline void CLineIndex::SetOpen(std::size_t line, bool open) {
    SetBit(m_opens, line, open);
}

CLineIndex::ChunkRange CLineIndex::ChunkRangeOf(std::size_t chunk) const {
    ChunkRange range;
    const std::size_t stop = std::min(m_lineCount, (chunk + 1) * kLinesPerChunk);
    for (std::size_t line = chunk * kLinesPerChunk; line < stop; ++line) {
        range.sum = static_cast<std::int8_t>(range.sum + m_steps[line]);
        range.lowest = std::min(range.lowest, range.sum);
    }
    return range;
}

CLineIndex::Range CLineIndex::BlockRange(std::size_t block) const {
    constexpr std::size_t kChunksPerBlock = kLinesPerBlock / kLinesPerChunk;
    Range range;
    const std::size_t stop = std::min(m_chunks.size(), (block + 1) * kChunksPerBlock);
    for (std::size_t chunk = block * kChunksPerBlock; chunk < stop; ++chunk) {
        range = Joined(range, m_chunks[chunk]);
    }
    return range;
}

std::size_t CLineIndex::StepsReach(std::size_t first, std::size_t stop,
                                   std::int32_t& running) const {
    for (std::size_t line = first; line < stop; ++line) {
        running += m_steps[line];
        if (running == -1) {
            return line;
        }
    }
    return stop;
}

std::size_t CLineIndex::ReachIn(std::size_t first, std::size_t stop, std::int32_t& running) const {
    // Line by line up to the next chunk; then chunk by chunk up to the one where the count
    // reaches -1, whose lines are summed one by one.
    const std::size_t chunked =
        std::min(stop, (first + kLinesPerChunk - 1) / kLinesPerChunk * kLinesPerChunk);
    if (const std::size_t reached = StepsReach(first, chunked, running); reached != chunked) {
        return reached;
    }
    for (std::size_t line = chunked; line < stop; line += kLinesPerChunk) {
        const std::size_t end = std::min(stop, line + kLinesPerChunk);
        const ChunkRange& chunk = m_chunks[line / kLinesPerChunk];
        if (end - line < kLinesPerChunk || running + chunk.lowest <= -1) {
            return StepsReach(line, end, running);
        }
        running += chunk.sum;
    }
    return stop;
}

std::size_t CLineIndex::ClosingBrace(std::size_t input) const {
    if (input + 1 >= m_lineCount) {
        return m_lineCount;
    }
    if (m_closingsFound) {
        const std::size_t found = m_closings[input];
        if (!m_anyChanged) {
            return found;
        }
        if (const std::size_t changed = NextIn(m_changedSteps, input + 1, m_lineCount);
            changed > found || changed == m_lineCount) {
            return found;
        }
    }
    // The rest of the first line's block line by line; then the tree finds the block where
    // the count reaches zero, whose lines are summed again one by one.
    std::int32_t running = 0;
    const std::size_t block = (input + 1) / kLinesPerBlock;
    const std::size_t blockEnd = std::min(m_lineCount, (block + 1) * kLinesPerBlock);
    const std::size_t near = ReachIn(input + 1, blockEnd, running);
    if (near != blockEnd || blockEnd == m_lineCount) {
        return near;
    }
    // Once the tree has been asked as often as there are blocks, the pass costs less than
    // the questions still to come are likely to; a short function never pays for it.
    if (!m_closingsFound && ++m_farQuestions == m_blockCount) {
        FindClosings();
        return m_closings[input];
    }
    const std::size_t reaching = FirstReaching(1, 0, m_leaves - 1, block + 1, running);
    if (reaching >= m_blockCount) {
        return m_lineCount;
    }
    return ReachIn(reaching * kLinesPerBlock,
                   std::min(m_lineCount, (reaching + 1) * kLinesPerBlock), running);
}

// The first block at or after `start`, within the node's range [from, to] of blocks, where
// the running sum of steps reaches -1; `running` carries the sum of the blocks passed so
// far, and on return the sum of those before the block found. Returns the number of
// blocks when there is none.
std::size_t CLineIndex::FirstReaching(std::size_t node, std::size_t from, std::size_t to,
                                      std::size_t start, std::int32_t& running) const {
    if (to < start) {
        return m_blockCount;
    }
    if (from >= start && running + m_tree[node].lowest > -1) {
        running += m_tree[node].sum;
        return m_blockCount;
    }
    if (from == to) {
        return from;
    }
    const std::size_t middle = from + (to - from) / 2;
    const std::size_t left = FirstReaching(2 * node, from, middle, start, running);
    if (left != m_blockCount) {
        return left;
    }
    return FirstReaching(2 * node + 1, middle + 1, to, start, running);
}

std::size_t CLineIndex::NextControl(std::size_t first) const {
    return NextIn(m_controls, first, m_lineCount);
}
