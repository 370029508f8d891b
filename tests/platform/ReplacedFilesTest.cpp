/*
 * Checks which files CReplacedFiles keeps open by counting this process's descriptors before,
 * during and after its lifetime.
 */
#include "platform/ReplacedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/TempDirectory.h"

namespace {

class ReplacedFilesTest : public ::testing::Test {
protected:
    std::filesystem::path File(const std::string& name, long long bytes) {
        const std::filesystem::path path = m_directory.Path() / name;
        std::ofstream(path) << std::string(static_cast<std::size_t>(bytes), 'x');
        return path;
    }

    platform_test::CTempDirectory m_directory;
};

TEST_F(ReplacedFilesTest, OnlyBigRegularFilesWithOneNameAreHeldAndAllAreLetGo) {
    // One byte under the threshold is too small, while exactly the threshold is enough, as "big"
    // shows below.
    const std::filesystem::path small = File("small", platform::kFreeOffThePathBytes - 1);
    const std::filesystem::path linked = File("linked", platform::kFreeOffThePathBytes);
    std::filesystem::create_hard_link(linked, m_directory.Path() / "second-name");
    const std::filesystem::path symlink = m_directory.Path() / "symlink";
    // The target is big enough and has one name, so only being a link can be the reason to pass it
    // over.
    std::filesystem::create_symlink(File("target", platform::kFreeOffThePathBytes), symlink);

    // Listing the folder opens a descriptor that is counted too. Each call adds the same one, so
    // only differences between counts mean anything.
    const auto open = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    const auto before = open();
    {
        platform::CReplacedFiles replaced;
        for (const auto& path :
             {small, linked, symlink, m_directory.Path() / "missing", m_directory.Path()}) {
            replaced.Hold(path);
        }
        EXPECT_EQ(open(), before);
        // A big file with one name is held until it is handed over, then let go here.
        replaced.Hold(File("big", platform::kFreeOffThePathBytes));
        EXPECT_EQ(open(), before + 1);
    }
    // The object is gone by now, and its destructor must have closed the file it still held.
    EXPECT_EQ(open(), before);
}

}  // namespace
