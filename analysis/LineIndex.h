// What the parser asks of its lines again and again, answered without rescanning them:
// where a brace count that starts at a line reaches zero, and which lines start a
// construct. Kept up to date as construct steps rewrite lines in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "analysis/LinePreparation.h"
#include "analysis/WordSearcher.h"

// The construct a line starts: the first of if, while, do and switch that it holds, in the
// order the parser tries them.
enum class Construct : std::uint8_t { kNone, kIf, kWhile, kDo, kSwitch };

class CLineIndex {
public:
    // Indexes every line, as `searcher` judges them.
    void Reset(const PreparedLines& lines, CWordSearcher& searcher);
    // Indexes `line` again after its text has changed.
    void Update(std::size_t line, std::string_view text, CWordSearcher& searcher);

    // With a count of 1 at `input`, adding 1 for every later line holding "{" and
    // taking 1 for every line holding "}": the first line where the count is 0, or
    // the number of lines when it never is.
    std::size_t ClosingBrace(std::size_t input) const;
    // The first line at or after `first` that holds if, while, do or switch, or the
    // number of lines when there is none.
    std::size_t NextControl(std::size_t first) const;
    // No line from `first` up to, not including, `last` starts a construct.
    bool IsPlainBlock(std::size_t first, std::size_t last) const {
        return NextControl(first) >= last;
    }
    // The first of if, while, do and switch that the line holds; kNone past the end.
    Construct ConstructAt(std::size_t line) const {
        return line < m_lineCount ? m_constructs[line] : Construct::kNone;
    }
    // The line holds "{".
    bool HoldsOpeningBrace(std::size_t line) const { return IsSet(m_opens, line); }

private:
    static constexpr std::size_t kLinesPerWord = std::numeric_limits<std::uint64_t>::digits;
    // The lines of a leaf of the tree: a body closes within a few lines as a rule, and a
    // tree with a leaf for each line took 16 to 32 bytes for each line, the most of the
    // index's memory (128 of a run's 1,140 pages touched on a function of 30,000 lines).
    static constexpr std::size_t kLinesPerBlock = 64;
    // Within a block, the lines are passed over in chunks of this many, each summed as a
    // tree node is: a body's lines were otherwise summed one by one up to its block's end.
    static constexpr std::size_t kLinesPerChunk = 8;

    // Each line's brace step (+1, 0 or -1), summed over chunks of lines, and a segment tree
    // over blocks of them: every chunk and node keeps the sum of its range and the lowest
    // running sum within it.
    template <typename Number>
    struct RangeOf {
        Number sum = 0;
        Number lowest = 0;
    };
    using Range = RangeOf<std::int32_t>;
    using ChunkRange = RangeOf<std::int8_t>;
    // The range of `before` followed by `after`.
    template <typename Number>
    static Range Joined(const Range& before, const RangeOf<Number>& after) {
        return Range{before.sum + after.sum, std::min(before.lowest, before.sum + after.lowest)};
    }
    void SetStep(std::size_t line, std::int32_t step);
    // Each line's closing as the steps stand now, in one pass.
    void FindClosings() const;
    // The range of the steps of chunk `chunk`, and of block `block` from its chunks.
    ChunkRange ChunkRangeOf(std::size_t chunk) const;
    Range BlockRange(std::size_t block) const;
    // The first line from `first` up to, not including, `stop` where `running`, adding
    // each line's step, reaches -1; `stop` when it does not. StepsReach adds every step,
    // ReachIn whole chunks at once.
    std::size_t StepsReach(std::size_t first, std::size_t stop, std::int32_t& running) const;
    std::size_t ReachIn(std::size_t first, std::size_t stop, std::int32_t& running) const;
    std::size_t FirstReaching(std::size_t node, std::size_t from, std::size_t to, std::size_t start,
                              std::int32_t& running) const;
    // A set of lines as bits, 64 lines to a word, and above them a bit per word that holds
    // any, so that the next line of the set is found in a few word steps.
    struct LineSet {
        std::vector<std::uint64_t> lines;
        std::vector<std::uint64_t> words;
    };
    static void Clear(LineSet& set, std::size_t lineCount);
    static void Set(LineSet& set, std::size_t line, bool in);
    // The first line of `set` at or after `first`, or `lineCount` when there is none.
    static std::size_t NextIn(const LineSet& set, std::size_t first, std::size_t lineCount);
    void SetConstruct(std::size_t line, Construct construct);
    void SetOpen(std::size_t line, bool open);
    // Bit `index` of `bits`, 64 to a word.
    static void SetBit(std::vector<std::uint64_t>& bits, std::size_t index, bool set);
    bool IsSet(const std::vector<std::uint64_t>& bits, std::size_t line) const {
        return line < m_lineCount &&
               (bits[line / kLinesPerWord] >> (line % kLinesPerWord) & 1) != 0;
    }

    std::size_t m_lineCount = 0;
    std::size_t m_blockCount = 0;
    std::size_t m_leaves = 1;
    std::vector<std::int8_t> m_steps;
    std::vector<ChunkRange> m_chunks;
    std::vector<Range> m_tree;
    // The lines that start a construct.
    LineSet m_controls;
    // For each line, ClosingBrace's answer as the steps stood at the last pass that found
    // them all, which asking for the closings of many bodies beyond their first block makes:
    // the tree's answers took a seventh of the parse of a flat function of 30,000 lines and
    // two fifths of that of braced ifs 1,000 deep. An answer holds as long as no line after its
    // line, up to the answer, has changed its step since; a change before or at the line moves
    // every count after it alike. Asking makes them: they are mutable, as a memo of the answers is.
    mutable std::unique_ptr<std::uint32_t[]> m_closings;
    mutable bool m_closingsFound = false;
    // The lines whose step changed since the pass, and whether there are any.
    mutable LineSet m_changedSteps;
    mutable bool m_anyChanged = false;
    // The questions the tree answered since the lines were indexed.
    mutable std::size_t m_farQuestions = 0;
    // The lines the pass holds open, with their running sums.
    struct OpenLine {
        std::uint32_t line;
        std::int32_t sum;
    };
    mutable std::unique_ptr<OpenLine[]> m_openLines;
    // The lines that the pass's rooms hold, kept for the next pass.
    mutable std::size_t m_closingRoom = 0;
    // Each line's construct, so that the parser need not search a control line again for
    // the words the index found in it.
    std::vector<Construct> m_constructs;
    // The lines holding "{", 64 to a word: the parser asks it of every body it opens.
    std::vector<std::uint64_t> m_opens;
};
