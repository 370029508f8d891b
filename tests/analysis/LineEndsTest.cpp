// Line feeds counted sixteen bytes at a time: every byte value beside them, at every place
// in a block and in the bytes left after the last whole block, and texts of line feeds only
// longer than the blocks whose counts are summed at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analysis/LineEnds.h"

namespace {

TEST(CountLineEndsTest, CountsOnlyLineFeedsWhereverTheyFall) {
    EXPECT_EQ(CountLineEnds(""), 0U);
    for (int value = 0; value < 256; ++value) {
        for (std::size_t length = 1; length <= 35; ++length) {
            // The byte fills the text; line feeds at every third place, from each start.
            for (std::size_t first = 0; first < 3; ++first) {
                std::string text(length, static_cast<char>(value));
                for (std::size_t at = first; at < length; at += 3) {
                    text[at] = '\n';
                }
                const auto expected =
                    static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
                ASSERT_EQ(CountLineEnds(text), expected)
                    << "byte " << value << ", length " << length << ", first " << first;
            }
        }
    }
}

TEST(CountLineEndsTest, CountsLongRunsOfLineFeeds) {
    for (const std::size_t length : {4079U, 4080U, 4081U, 4096U, 10000U, 70000U}) {
        EXPECT_EQ(CountLineEnds(std::string(length, '\n')), length);
    }
}

}  // namespace
