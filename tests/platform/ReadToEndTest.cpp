#include "platform/ReadToEnd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <fstream>
#include <string>
#include <thread>

#include "tests/platform/TempDirectory.h"

namespace {

// Regular files of sizes about the first read's room and the chunk a pipe is read in.
TEST(ReadToEndTest, ReadsRegularFilesWholeAfterWhatIsThere) {
    const platform_test::CTempDirectory directory;
    const std::filesystem::path path = directory.Path() / "source.c";
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535},
                                   std::size_t{65536}, std::size_t{65537}, std::size_t{300000}}) {
        std::string text(size, 'x');
        for (std::size_t at = 0; at < size; at += 97) {
            text[at] = static_cast<char>('a' + at % 26);
        }
        std::ofstream(path, std::ios::binary) << text;
        std::string bytes = "before:";
        ASSERT_EQ(platform::ReadFileToEnd(path.string(), bytes, std::string::npos), 0) << size;
        EXPECT_EQ(bytes, "before:" + text) << size;
    }
}

TEST(ReadToEndTest, StopsOnceTheLimitIsPassed) {
    const platform_test::CTempDirectory directory;
    const std::filesystem::path path = directory.Path() / "large.c";
    std::ofstream(path, std::ios::binary) << std::string(200000, 'y');
    std::string bytes;
    ASSERT_EQ(platform::ReadFileToEnd(path.string(), bytes, 100000), 0);
    EXPECT_GT(bytes.size(), 100000U);
    EXPECT_LT(bytes.size(), 200000U);
    bytes.clear();
    ASSERT_EQ(platform::ReadFileToEnd(path.string(), bytes, 200000), 0);
    EXPECT_EQ(bytes.size(), 200000U);
}

// A pipe has no size to make room for: the string grows as the text comes.
TEST(ReadToEndTest, ReadsAPipeToItsEnd) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string text(500000, 'p');
    std::thread writer([&] {
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t count = write(ends[1], text.data() + written, text.size() - written);
            ASSERT_GT(count, 0);
            written += static_cast<std::size_t>(count);
        }
        close(ends[1]);
    });
    std::string bytes;
    EXPECT_TRUE(platform::ReadToEnd(ends[0], bytes, std::string::npos));
    // Whatever a wrong read left in the pipe, so that the writer is not left waiting.
    std::array<char, 4096> rest{};
    while (read(ends[0], rest.data(), rest.size()) > 0) {
    }
    writer.join();
    close(ends[0]);
    EXPECT_EQ(bytes, text);
}

TEST(ReadToEndTest, FailsWithTheReadsErrorAndKeepsWhatWasThere) {
    const platform_test::CTempDirectory directory;
    std::string bytes = "kept";
    EXPECT_EQ(platform::ReadFileToEnd(directory.Path().string(), bytes, std::string::npos), EISDIR);
    EXPECT_EQ(bytes, "kept");
}

}  // namespace
