/*
 * Checks how CFolder opens, lists and identifies folders, using real entries in a scratch
 * directory. A folder is opened by its path, or by a name inside a folder that is already open.
 * Failures come back as text: Problem tells why opening failed, and Entries fills the string it is
 * given, which stays empty when the listing is complete.
 */
#include "platform/Folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

TEST(FolderTest, ListsEntriesInNameOrderWithWhatTheyAreBehindLinks) {
    const platform_test::CTempDirectory directory;
    const fs::path& root = directory.Path();
    std::ofstream(root / "b.c") << "int b;\n";
    fs::create_directory(root / "a");
    fs::create_symlink(root / "b.c", root / "file-link");
    fs::create_directory_symlink(root / "a", root / "folder-link");
    fs::create_symlink(root / "gone", root / "broken-link");
    // A pipe is neither file nor folder. Opening one plainly for reading would wait for a writer,
    // so it also shows that listing does not hang on it.
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);

    const platform::CFolder folder(root.string());
    ASSERT_TRUE(folder.IsOpen()) << folder.Problem();
    std::string problem;
    const std::vector<platform::FolderEntry> entries = folder.Entries(problem);
    EXPECT_EQ(problem, "");
    using platform::EntryKind;
    // The order is by character code: "b.c" comes before "broken-link" because '.' is lower than
    // 'r'.
    const std::vector<std::pair<std::string, EntryKind>> expected{
        {"a", EntryKind::kFolder},
        {"b.c", EntryKind::kFile},
        {"broken-link", EntryKind::kBrokenLink},
        {"fifo", EntryKind::kOther},
        {"file-link", EntryKind::kFile},
        {"folder-link", EntryKind::kFolder},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        EXPECT_EQ(entries[index].name, expected[index].first);
        EXPECT_EQ(entries[index].kind, expected[index].second) << entries[index].name;
    }
    // "int b;" and its line end make 7 bytes. A link gives the size of the file behind it, and a
    // missing name gives 0.
    EXPECT_EQ(folder.SizeOf("b.c"), 7U);
    EXPECT_EQ(folder.SizeOf("file-link"), 7U);
    EXPECT_EQ(folder.SizeOf("gone"), 0U);

    // A folder reached through a link is the same folder; another is not.
    const platform::CFolder inside(folder, "a");
    const platform::CFolder linked(folder, "folder-link");
    ASSERT_TRUE(inside.IsOpen());
    EXPECT_EQ(linked.Identity(), inside.Identity());
    EXPECT_NE(folder.Identity(), inside.Identity());
}

TEST(FolderTest, ListsAFolderOfMoreEntriesThanOneReadHoldsWholeAndAgain) {
    const platform_test::CTempDirectory directory;
    // About 64 bytes of entry each: several reads of the folder.
    constexpr int kFiles = 2000;
    for (int file = 0; file < kFiles; ++file) {
        std::ofstream(directory.Path() /
                      ("a-name-long-enough-to-fill-reads-" + std::to_string(file)));
    }
    const platform::CFolder folder(directory.Path().string());
    // The second listing uses the same object, so Entries must start from the beginning again
    // after having read to the end.
    for (int listing = 0; listing < 2; ++listing) {
        std::string problem;
        const std::vector<platform::FolderEntry> entries = folder.Entries(problem);
        EXPECT_EQ(problem, "");
        ASSERT_EQ(entries.size(), std::size_t{kFiles}) << "listing " << listing;
        EXPECT_EQ(entries.front().name, "a-name-long-enough-to-fill-reads-0");
        // Names sort as text, not as numbers: "1999" comes before "2", and "999" is the last of 0
        // to 1999.
        EXPECT_EQ(entries.back().name, "a-name-long-enough-to-fill-reads-999");
    }
}

TEST(FolderTest, SaysWhyAFolderCannotBeOpened) {
    const platform_test::CTempDirectory directory;
    std::ofstream(directory.Path() / "plain") << "x";
    const platform::CFolder missing((directory.Path() / "missing").string());
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Problem(), "No such file or directory");
    const platform::CFolder root(directory.Path().string());
    // Opened by name through its parent, a plain file must be refused at opening and not only when
    // it is listed.
    const platform::CFolder plain(root, "plain");
    EXPECT_FALSE(plain.IsOpen());
    EXPECT_EQ(plain.Problem(), "Not a directory");
}

}  // namespace
