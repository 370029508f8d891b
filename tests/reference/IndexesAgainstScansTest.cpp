// Every index of the analysis against a linear scan of the same data, on random inputs
// with updates between the questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/LineIndex.h"
#include "analysis/Node.h"
#include "analysis/WordSearcher.h"
#include "graph/LatestChange.h"
#include "graph/NodeIndex.h"
#include "graph/PendingIndo.h"
#include "output/TextBuffer.h"
#include "tests/reference/ScannedLines.h"
#include "tests/reference/ScannedLinks.h"

namespace {

// A seeded source of numbers, so that each test asks the same questions on every run.
class CRandom {
public:
    explicit CRandom(std::uint32_t seed) : m_engine(seed) {}
    // Uniform in [low, high].
    std::size_t Below(std::size_t high, std::size_t low = 0) {
        // The upper bound comes first among the parameters and is included: Below(2) gives 0, 1 or
        // 2, and Below(3, 1) gives 1, 2 or 3. low must not exceed high.
        return std::uniform_int_distribution<std::size_t>(low, high)(m_engine);
    }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        // N - 1, because Below includes its upper end.
        return items[Below(N - 1)];
    }

private:
    std::mt19937 m_engine;
};

// Rewrites lines at random and, between the rewrites, puts the same four questions to the index
// and to the scans. One searcher serves both, so a difference lies in how the lines are looked up
// and not in how words are found.
TEST(IndexesAgainstScans, LineIndexAsLinesAreRewritten) {
    // The long ones put a keyword or a brace past sixteen bytes, on both sides of the
    // sixteenth, and at the end, where lines are read sixteen bytes at a time.
    const char* texts[] = {"{",
                           "}",
                           "if (a)",
                           "x;",
                           "{ }",
                           "} else {",
                           "while (b) {",
                           "",
                           "do",
                           "switch (c)",
                           "} x;",
                           "\"{\" y;",
                           "call(first, second); if (a) {",
                           "yyyyyyyyyyyyyy if (b)",
                           "zzzzzzzzzzzzzzzw while (c)",
                           "a_long_name = other_name + more; }",
                           "some_longer_statement_here; do",
                           "x = \"a string of some length { \"; switch (d)",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa {",
                           "if (a) { call(first_argument, second); }",
                           "} else { call(first_argument, second);",
                           "while (x) { lots_of_text_here_to_pass(); }",
                           "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx {"};
    CRandom random(7);
    CWordSearcher searcher;
    for (int round = 0; round < 80; ++round) {
        // Half the rounds are long and mostly plain, so that bodies close far away and
        // controls lie tens or thousands of lines apart. A quarter ask so many questions
        // that the index answers from a pass over every line, and rewrite lines after it.
        const bool sparse = round % 2 == 1;
        const bool many = round % 4 == 3;
        const std::size_t plainOdds = round % 4 == 1 ? 40 : many ? 6 : 3000;
        // Odd rounds take the plain line unless the draw is 0. As Below counts both ends, odds of
        // 40 skip the table 40 times in 41, and odds of 6 skip it 6 times in 7. Even rounds draw
        // each line from the table.
        const auto pick = [&]() -> const char* {
            return sparse && random.Below(plainOdds) != 0 ? "x;" : random.Pick(texts);
        };
        // Views of the literals, as the parser's lines view its text.
        PreparedLines lines(random.Below(many ? 700 : sparse ? 6000 : 60, 1));
        for (std::string_view& line : lines) {
            line = pick();
        }
        CLineIndex index;
        reference::CScannedLines scans;
        // Both are given the same list. The scans keep a pointer to it and see later changes by
        // themselves; the index has to be told through Update.
        index.Reset(lines, searcher);
        scans.Reset(lines, searcher);
        for (int operation = 0; operation < (many ? 3000 : 100); ++operation) {
            const std::size_t line = random.Below(lines.size() - 1);
            // One operation in three rewrites a line, the other two ask.
            if (random.Below(2) == 0) {
                // The list is changed first, so that the index is handed the new text and the
                // scans read it from the list.
                lines[line] = pick();
                index.Update(line, lines[line], searcher);
                continue;
            }
            // last is where the block stops and is not part of it, so it may equal the number of
            // lines. It may also equal line, an empty block, which the scan calls plain.
            const std::size_t last = random.Below(lines.size(), line);
            // The search starts on the line after this one with one brace taken as open. A line
            // with both braces leaves the count as it was, and a block that never closes gives the
            // number of lines.
            ASSERT_EQ(scans.ClosingBrace(line), index.ClosingBrace(line)) << "from " << line;
            ASSERT_EQ(scans.IsPlainBlock(line, last), index.IsPlainBlock(line, last))
                << line << " to " << last;
            ASSERT_EQ(scans.ConstructAt(line), index.ConstructAt(line)) << "at " << line;
            ASSERT_EQ(scans.HoldsOpeningBrace(line), index.HoldsOpeningBrace(line))
                << "at " << line;
        }
    }
}

TEST(IndexesAgainstScans, NodeIndexOnRandomLists) {
    // Some labels come close to what the loop-end search looks for: "whiled" begins with its word,
    // and "a; b" has the semicolon in the middle.
    const char* labels[] = {"if (a)", "} while (a);", "x;", "{...}", "whiled", "a; b"};
    CRandom random(11);
    CWordSearcher searcher;
    for (int round = 0; round < 60; ++round) {
        NodeList nodes(random.Below(70, 1));
        for (Node& node : nodes) {
            node.label = random.Pick(labels);
            // Node levels are 0 to 3 but the questions use 0 to 4, to reach both extremes: no node
            // lies below level 0, so the answer is the list's size, while each node lies below 4,
            // so the answer is the starting node.
            node.level = static_cast<std::int32_t>(random.Below(4));
            node.incase = random.Below(3) == 0;
        }
        CNodeIndex index;
        index.Reset(nodes, searcher);
        reference::CScannedLinks scans(nodes);
        scans.Reset(searcher);
        for (int question = 0; question < 60; ++question) {
            // May be one past the last node, where the searches must answer with the list's size.
            const std::size_t node = random.Below(nodes.size());
            const auto level = static_cast<std::int32_t>(random.Below(5));
            ASSERT_EQ(scans.NextCaseStart(node), index.NextCaseStart(node)) << node;
            ASSERT_EQ(scans.NextLoopEnd(node), index.NextLoopEnd(node)) << node;
            // LabelLetters reads a node's label directly, so it is asked only about nodes that
            // exist.
            if (node < nodes.size()) {
                ASSERT_EQ(scans.LabelLetters(node), index.LabelLetters(node)) << node;
            }
            ASSERT_EQ(scans.NextBelow(node, level), index.NextBelow(node, level))
                << node << " below " << level;
        }
    }
}

// The model is a plain array with the number of the last change at each position. With four
// positions, changing 2 and then 0 leaves {2, 0, 1, 0}: the latest in 1 to 3 is 1, and the latest
// in 0 to 3 is 2.
TEST(IndexesAgainstScans, LatestChangeAsPositionsChange) {
    CRandom random(13);
    for (int round = 0; round < 30; ++round) {
        const std::size_t positions = random.Below(100, 1);
        CLatestChange latest;
        latest.Reset(positions);
        std::vector<std::uint64_t> changed(positions, 0);
        std::uint64_t now = 0;
        for (int operation = 0; operation < 150; ++operation) {
            const std::size_t first = random.Below(positions - 1);
            if (random.Below(1) == 0) {
                latest.Change(first);
                // Counted up before it is stored, so the first change is 1 and 0 is left to mean
                // never changed.
                changed[first] = ++now;
            }
            const std::size_t last = random.Below(positions - 1, first);
            const auto begin = changed.begin() + static_cast<std::ptrdiff_t>(first);
            // LatestIn includes its last position while max_element stops before its end, hence
            // the added one.
            const auto end = changed.begin() + static_cast<std::ptrdiff_t>(last) + 1;
            ASSERT_EQ(*std::max_element(begin, end), latest.LatestIn(first, last))
                << first << " to " << last;
            // Asked after operations without a change as well, so a question must not move the
            // count.
            ASSERT_EQ(now, latest.Now());
        }
    }
}

TEST(IndexesAgainstScans, PendingIndoAsNodesAreCleared) {
    CRandom random(17);
    for (int round = 0; round < 30; ++round) {
        // Can be 0, so the empty list is tried too.
        NodeList nodes(random.Below(100));
        std::vector<bool> pending;
        for (Node& node : nodes) {
            // About half the nodes start at 0, not pending; the others get 1 to 3, and any of
            // these counts as pending.
            node.indo = random.Below(1) == 0 ? static_cast<std::int32_t>(random.Below(3, 1)) : 0;
            pending.push_back(node.indo != 0);
        }
        CPendingIndo index;
        index.Reset(nodes);
        for (int operation = 0; operation < 150; ++operation) {
            const std::size_t position = random.Below(nodes.size());
            // The bound is tested first: position may be one past the end, which can be asked
            // about but not cleared.
            if (position < nodes.size() && random.Below(2) == 0) {
                // The position may already be clear, so clearing twice must do no harm. The node
                // keeps its indo; only the index and the model are told.
                index.Cleared(position);
                pending[position] = false;
                continue;
            }
            // The answer is the position itself when it is pending, and the list's size when
            // nothing pending follows.
            std::size_t next = position;
            while (next < nodes.size() && !pending[next]) {
                ++next;
            }
            ASSERT_EQ(next, index.NextFrom(position)) << "from " << position;
        }
    }
}

// A string stream that keeps the size of every write it is handed.
class CWriteSizes : public std::stringbuf {
public:
    // In the order of the writes, so the last entry is the final one.
    std::vector<std::streamsize> sizes;

protected:
    // Block writes to a stream arrive here. The size is noted and the text passed on, so that
    // str() still gives the whole output.
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        sizes.push_back(count);
        return std::stringbuf::xsputn(text, count);
    }
};

TEST(IndexesAgainstScans, TextBufferWritesWhatAStreamWritesInWholeChunks) {
    CRandom random(19);
    for (int round = 0; round < 10; ++round) {
        CWriteSizes writes;
        std::ostream buffered(&writes);
        std::ostringstream direct;
        {
            // Lives in a scope of its own, so that it is destroyed, and has handed on what it
            // still held, before the texts are compared.
            CTextBuffer buffer(buffered);
            for (int operation = 0; operation < 5000; ++operation) {
                // Now and then a text or a run of tabs longer than the buffer's piece.
                const bool longer = random.Below(500) == 0;
                // Seven outcomes: 5 and 6 both fall to the default, which makes plain line ends
                // twice as likely as each other kind of write.
                switch (random.Below(6)) {
                    case 0: {
                        const std::string text(random.Below(longer ? 150'000 : 40), 'a');
                        buffer << text;
                        direct << text;
                        break;
                    }
                    case 1: {
                        // Gives -2000 to 2000. The cast comes before the subtraction, as an
                        // unsigned value would wrap round below zero.
                        const auto number = static_cast<std::int32_t>(random.Below(4000)) - 2000;
                        buffer << number;
                        direct << number;
                        break;
                    }
                    case 2: {
                        // Starts at -5, since a count below zero must write no tabs; the direct
                        // stream gets this from max(count, 0).
                        const auto count =
                            static_cast<std::int32_t>(random.Below(longer ? 150'000 : 30)) - 5;
                        buffer.Tabs(count);
                        direct << std::string(static_cast<std::size_t>(std::max(count, 0)), '\t');
                        break;
                    }
                    case 3:
                        buffer << 'c';
                        direct << 'c';
                        break;
                    case 4: {
                        // A piece of texts and numbers (negative ones the longest), written
                        // at once, or field by field when it might not fit the buffer.
                        const std::string text(random.Below(longer ? 150'000 : 40), 'b');
                        const auto number = static_cast<std::int32_t>(random.Below(4000)) - 2000;
                        const auto tabs = static_cast<std::int32_t>(random.Below(30)) - 5;
                        // The lambda takes auto& so that one body serves whatever piece type
                        // WritePiece passes. The smallest 32-bit number has eleven characters, the
                        // most an std::int32_t can need, and is spelled as a subtraction because
                        // 2147483648 does not fit an int.
                        buffer.WritePiece([&](auto& piece) {
                            (piece << text << std::int32_t{-2147483647 - 1} << number).Tabs(tabs);
                            piece.EndLine();
                        });
                        direct << text << -2147483647 - 1 << number
                               << std::string(static_cast<std::size_t>(std::max(tabs, 0)), '\t')
                               << '\n';
                        break;
                    }
                    default:
                        buffer.EndLine();
                        direct << '\n';
                        break;
                }
            }
        }
        ASSERT_EQ(direct.str(), writes.str()) << "round " << round;
        // Every write but the last is one chunk, whole pages of the file.
        ASSERT_FALSE(writes.sizes.empty());
        // Adding one to write, rather than taking one from size(), leaves out the last entry
        // without an unsigned wrap.
        for (std::size_t write = 0; write + 1 < writes.sizes.size(); ++write) {
            ASSERT_EQ(writes.sizes[0], writes.sizes[write]) << "write " << write;
        }
        ASSERT_EQ(0, writes.sizes[0] % 4096);
        // The last write carries the remainder, so it may be shorter than a chunk but not longer.
        ASSERT_LE(writes.sizes.back(), writes.sizes[0]);
    }
}

}  // namespace
