/*
 * Checks that WriteNewFile replaces a file's whole content, and that it returns an empty string on
 * success or the system's reason on failure.
 */
#include "platform/NewFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/TempDirectory.h"

namespace {

TEST(NewFileTest, WritesTheBytesWholeOverWhatWasThere) {
    const platform_test::CTempDirectory directory;
    const std::filesystem::path path = directory.Path() / "page.html";
    std::ofstream(path) << std::string(5000, 'o');
    // A short text and an empty one must leave nothing of the 5000 bytes before them. The last, a
    // little over 3 MB, has a zero byte near its end, where a C string would stop.
    for (const std::string& bytes : {std::string("<p>new</p>\n"), std::string(),
                                     std::string(3 << 20, 'x') + std::string(1, '\0') + "end"}) {
        ASSERT_EQ(platform::WriteNewFile(path, bytes), "");
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
}

TEST(NewFileTest, SaysWhyItFailed) {
    const platform_test::CTempDirectory directory;
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    // The first two paths cannot be opened for writing. /dev/full can, but each write to it fails,
    // so its reason comes from the writing itself.
    const std::vector<Case> cases{
        {directory.Path() / "missing" / "page.html", "No such file or directory"},
        {directory.Path(), "Is a directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::WriteNewFile(c.path, "bytes"), c.reason) << c.path;
    }
}

}  // namespace
