// Line feeds counted eight bytes at a time: every byte value beside them, at every place
// in a step and in the bytes left after the last whole step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analysis/LineEnds.h"

namespace {

TEST(CountLineEndsTest, CountsOnlyLineFeedsWhereverTheyFall) {
    EXPECT_EQ(CountLineEnds(""), 0U);
    for (int value = 0; value < 256; ++value) {
        for (std::size_t length = 1; length <= 19; ++length) {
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

}  // namespace
