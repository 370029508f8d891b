#include "platform/ReplacedFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// Waits until the grandchild removing `folder` has ended: it holds the folder's lock until
// then. Gone already, there is nothing to wait for.
void WaitForRemoval(const fs::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        flock(descriptor, LOCK_EX);
        close(descriptor);
    }
}

class ReplacedFolderTest : public ::testing::Test {
protected:
    fs::path File(const fs::path& path, const std::string& text = "x") const {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }

    // A report's shape: pages/F/N.html, 600 names in one folder (more than one reading of
    // it), and links out of it to what must stay.
    fs::path OldReport() const {
        fs::path old = m_directory.Path() / ".site.quillmoss-1";
        File(old / "index.html");
        for (int page = 0; page < 600; ++page) {
            File(old / "pages" / "0" / (std::to_string(page) + ".html"));
        }
        File(old / "pages" / "1" / "deeper" / "still" / "0.html");
        fs::create_directory_symlink(m_directory.Path() / "kept", old / "pages" / "2");
        fs::create_symlink(m_directory.Path() / "kept" / "file.txt", old / "link.txt");
        fs::create_hard_link(m_directory.Path() / "kept" / "file.txt", old / "second-name.txt");
        return old;
    }

    void SetUp() override { File(m_directory.Path() / "kept" / "file.txt", "mine"); }

    void ExpectKeptWhole() const {
        std::ifstream in(m_directory.Path() / "kept" / "file.txt");
        std::string text;
        in >> text;
        EXPECT_EQ(text, "mine");
    }

    platform_test::CTempDirectory m_directory;
};

TEST_F(ReplacedFolderTest, RemovesTheWholeFolderAndNothingItLinksTo) {
    const fs::path old = OldReport();
    ASSERT_TRUE(platform::RemoveFolderOffThePath(old));
    WaitForRemoval(old);
    EXPECT_FALSE(fs::exists(fs::symlink_status(old)));
    ExpectKeptWhole();
    EXPECT_EQ(fs::hard_link_count(m_directory.Path() / "kept" / "file.txt"), 1U);
}

TEST_F(ReplacedFolderTest, AFolderLockedByAnotherIsBeingRemovedAndLeftToIt) {
    const fs::path old = OldReport();
    EXPECT_FALSE(platform::IsBeingRemoved(old));
    const int holder = open(old.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_TRUE(platform::IsBeingRemoved(old));
    EXPECT_FALSE(platform::RemoveFolderOffThePath(old));
    close(holder);
    EXPECT_TRUE(fs::exists(old / "pages" / "0" / "599.html"));
    EXPECT_FALSE(platform::IsBeingRemoved(old));
    EXPECT_FALSE(platform::IsBeingRemoved(m_directory.Path() / "missing"));
}

// A user allowed no more processes: nothing is removed, and the caller is told so that it
// removes the folder itself. Root is not held by the limit, so the child becomes nobody.
TEST_F(ReplacedFolderTest, NoGrandchildRemovesNothingAndSaysSo) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to run as a user without processes left";
    }
    const fs::path old = OldReport();
    fs::permissions(m_directory.Path(), fs::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit none{0, 0};
        const bool limited =
            setgid(65534) == 0 && setuid(65534) == 0 && setrlimit(RLIMIT_NPROC, &none) == 0;
        _exit(!limited ? 2 : platform::RemoveFolderOffThePath(old) ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(old / "pages" / "0" / "599.html"));
    EXPECT_TRUE(fs::exists(old / "pages" / "1" / "deeper" / "still" / "0.html"));
    ExpectKeptWhole();
}

}  // namespace
