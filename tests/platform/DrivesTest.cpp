/*
 * Checks how Windows paths turn into host paths through a map from drive letters to directories.
 * The map and the current drive are state shared by the whole process, so the fixture resets both
 * around each test, and a test maps its drives before it resolves paths. No drive under /mnt has
 * to exist, as the expected results are compared as paths and no file is opened.
 */
#include "platform/Drives.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/platform/TempDirectory.h"

namespace platform {
namespace {

class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDrives(); }
    void TearDown() override { ResetDrives(); }
};

struct HostPathCase {
    const char* windowsPath;
    char currentDrive;
    // No value means that the path needs a drive that is not mapped.
    std::optional<std::string> expected;
};

// Surplus parent steps stop at the drive's root: in c:\a\..\..\..\etc\x the first undoes a and the
// other two change nothing, giving /mnt/c/etc/x. A relative path without a drive letter only has
// its backslashes turned, so it needs no mapping.
TEST_F(DrivesTest, HostPathFollowsTheDriveMap) {
    const HostPathCase cases[] = {
        {"c:\\nodes.txt", 'C', "/mnt/c/nodes.txt"},
        {"C:/dir\\file.txt", 'C', "/mnt/c/dir/file.txt"},
        {"C:\\", 'C', "/mnt/c"},
        {"C:", 'C', "/mnt/c"},
        {"d:relative\\x", 'C', "/mnt/d/relative/x"},
        {"\\.\\output.dot", 'C', "/mnt/c/output.dot"},
        {"\\.\\output.dot", 'd', "/mnt/d/output.dot"},
        {"/tree.txt", 'D', "/mnt/d/tree.txt"},
        {"c:\\a\\..\\..\\..\\etc\\x", 'C', "/mnt/c/etc/x"},
        {"c:\\x\\", 'C', "/mnt/c/x/"},
        {"dir\\file.txt", 'C', "dir/file.txt"},
        {"./graph.png", 'C', "./graph.png"},
        {"e:\\x.txt", 'C', std::nullopt},
        {"\\x.txt", 'E', std::nullopt},
    };
    MapDrive('c', "/mnt/c");
    MapDrive('D', "/mnt/d");
    for (const HostPathCase& c : cases) {
        SCOPED_TRACE(std::string(c.windowsPath) + " on " + c.currentDrive);
        SetCurrentDrive(c.currentDrive);
        const std::optional<std::filesystem::path> host = HostPath(c.windowsPath);
        // Compares only whether there is a path; ASSERT keeps the dereference of the expected
        // value below from meeting an empty optional.
        ASSERT_EQ(host.has_value(), c.expected.has_value());
        if (host) {
            EXPECT_EQ(host->string(), *c.expected);
        }
    }
}

TEST_F(DrivesTest, RootDriveOverridesTheCurrentDriveForRootedPathsOnly) {
    MapDrive('C', "/mnt/c");
    MapDrive('D', "/mnt/d");
    SetCurrentDrive('D');
    // The second argument stands in for the current drive, D, but a letter in the path itself wins
    // over it, as the next line shows.
    EXPECT_EQ(HostPath("\\.\\output.dot", 'C'), std::filesystem::path("/mnt/c/output.dot"));
    EXPECT_EQ(HostPath("d:\\x", 'C'), std::filesystem::path("/mnt/d/x"));
    EXPECT_EQ(HostPath("\\.\\output.dot"), std::filesystem::path("/mnt/d/output.dot"));
}

TEST_F(DrivesTest, LettersAreCaseInsensitiveAndResetForgetsEverything) {
    MapDrive('d', "/mnt/d");
    SetCurrentDrive('d');
    EXPECT_EQ(GetCurrentDrive(), 'D');
    EXPECT_EQ(DriveRoot('D'), std::filesystem::path("/mnt/d"));

    ResetDrives();
    EXPECT_EQ(GetCurrentDrive(), 'C');
    EXPECT_EQ(DriveRoot('d'), std::nullopt);
}

TEST_F(DrivesTest, RelativeMappingIsMadeAbsoluteWhenMapped) {
    MapDrive('D', "out");
    EXPECT_EQ(DriveRoot('D'), std::filesystem::current_path() / "out");
}

// The fallback is looked up at each call, not remembered: the same unmapped C leads to the first
// directory and then to the second. Drive B has no such fallback.
TEST_F(DrivesTest, UnmappedCIsTheWorkingDirectoryWhenResolved) {
    platform_test::CTempDirectory first;
    platform_test::CTempDirectory second;
    platform_test::CWorkingDirectory inFirst(first.Path());
    EXPECT_EQ(HostPath("C:\\nodes.txt"), first.Path() / "nodes.txt");
    {
        platform_test::CWorkingDirectory inSecond(second.Path());
        EXPECT_EQ(HostPath("\\.\\output.dot"), second.Path() / "output.dot");
    }
    EXPECT_EQ(DriveRoot('B'), std::nullopt);
}

}  // namespace
}  // namespace platform
