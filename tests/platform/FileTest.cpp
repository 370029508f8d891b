#include "platform/File.h"

#include <gtest/gtest.h>

#include "platform/Drives.h"
#include "tests/platform/TempDirectory.h"

namespace platform {
namespace {

using platform_test::IsEmptyDirectory;
using platform_test::ReadFile;

// C: and D: on scratch directories, run from a third one, which must stay empty: a file
// named after the Windows path itself would show up there.
class OpenOutputFileTest : public ::testing::Test {
protected:
    OpenOutputFileTest() : m_inWorking(m_working.Path()) {}

    void SetUp() override {
        ResetDrives();
        MapDrive('C', m_c.Path());
        MapDrive('D', m_d.Path());
    }
    void TearDown() override {
        EXPECT_TRUE(IsEmptyDirectory(m_working.Path()));
        ResetDrives();
    }

    static bool Write(const std::string& windowsPath, const std::string& text) {
        std::ofstream stream;
        OpenOutputFile(stream, windowsPath);
        if (!stream.is_open()) {
            return false;
        }
        stream << text;
        return static_cast<bool>(stream);
    }

    platform_test::CTempDirectory m_c;
    platform_test::CTempDirectory m_d;
    platform_test::CTempDirectory m_working;
    platform_test::CWorkingDirectory m_inWorking;
};

TEST_F(OpenOutputFileTest, DriveAbsolutePathLandsInTheMappedDirectory) {
    ASSERT_TRUE(Write("c:\\x.txt", "a\nb\n"));
    EXPECT_EQ(ReadFile(m_c.Path() / "x.txt"), "a\nb\n");
    EXPECT_TRUE(IsEmptyDirectory(m_d.Path()));
}

TEST_F(OpenOutputFileTest, RootedPathLandsOnTheCurrentDrive) {
    ASSERT_TRUE(Write("\\.\\output.dot", "on C"));
    SetCurrentDrive('D');
    ASSERT_TRUE(Write("\\.\\output.dot", "on D"));
    EXPECT_EQ(ReadFile(m_c.Path() / "output.dot"), "on C");
    EXPECT_EQ(ReadFile(m_d.Path() / "output.dot"), "on D");
}

TEST_F(OpenOutputFileTest, ExistingFileIsTruncated) {
    ASSERT_TRUE(Write("c:\\x.txt", "a longer first text"));
    ASSERT_TRUE(Write("C:\\x.txt", "ab"));
    EXPECT_EQ(ReadFile(m_c.Path() / "x.txt"), "ab");
}

TEST_F(OpenOutputFileTest, PathNamingNoDirectoryOpensAndCreatesNothing) {
    for (const char* windowsPath : {"e:\\x.txt", "c:\\missing\\x.txt", "d:\\missing\\x.txt"}) {
        SCOPED_TRACE(windowsPath);
        std::ofstream stream;
        OpenOutputFile(stream, windowsPath);
        EXPECT_FALSE(stream.is_open());
        EXPECT_FALSE(stream.good());
    }
    EXPECT_TRUE(IsEmptyDirectory(m_c.Path()));
    EXPECT_TRUE(IsEmptyDirectory(m_d.Path()));
}

}  // namespace
}  // namespace platform
