/*
 * Exercises writing output files under Windows paths, from one replaced file to a set that is put
 * in place as a whole. The fixture's Write opens, fills and closes a file, and the tests then look
 * at the mapped scratch directories with plain filesystem calls. With no COutputFiles object
 * alive, a closed file is in place at once; while one is alive, closed files wait for its Commit
 * and failures are gathered in it. The drive mapping lives outside the fixture, so it is reset
 * before and after each fixture test.
 */
#include "platform/File.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Drives.h"
#include "platform/OutputFiles.h"
#include "tests/platform/TempDirectory.h"

namespace platform {
namespace {

using platform_test::IsEmptyDirectory;
using platform_test::ReadFile;

// Directory iteration has no set order, so the names are sorted to compare with literal lists. Dot
// files are included, which is how spares and leftover temporary files show up; '.' sorts before
// letters, so a spare comes first.
std::vector<std::string> Names(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// C: and D: on scratch directories, run from a third one, which must stay empty: a file
// named after the Windows path itself would show up there.
class OutputFileTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so m_working must stay declared before m_inWorking,
    // which takes its path. Destruction runs the other way round.
    OutputFileTest() : m_inWorking(m_working.Path()) {}

    void SetUp() override {
        ResetDrives();
        MapDrive('C', m_c.Path());
        MapDrive('D', m_d.Path());
    }
    void TearDown() override {
        // EXPECT rather than ASSERT, so the drives are still reset when this check fails.
        EXPECT_TRUE(IsEmptyDirectory(m_working.Path()));
        ResetDrives();
    }

    // False means only that the file could not be opened. An error while the text is written or
    // the file is closed does not show in the result; it has to be read from a COutputFiles set.
    static bool Write(const std::string& windowsPath, const std::string& text) {
        std::unique_ptr<COutputFile> file = OpenOutputFile(windowsPath);
        if (!file) {
            return false;
        }
        file->Stream() << text;
        CloseOutputFile(std::move(file));
        return true;
    }

    platform_test::CTempDirectory m_c;
    platform_test::CTempDirectory m_d;
    platform_test::CTempDirectory m_working;
    platform_test::CWorkingDirectory m_inWorking;
};

TEST_F(OutputFileTest, DriveAbsolutePathLandsInTheMappedDirectory) {
    // The lower-case letter must find the drive mapped as 'C', and the line ends must come back as
    // written, without carriage returns.
    ASSERT_TRUE(Write("c:\\x.txt", "a\nb\n"));
    EXPECT_EQ(ReadFile(m_c.Path() / "x.txt"), "a\nb\n");
    EXPECT_TRUE(IsEmptyDirectory(m_d.Path()));
}

// The path has no drive letter. The first write lands on C: without a SetCurrentDrive call, so C:
// is the current drive after the reset in SetUp.
TEST_F(OutputFileTest, RootedPathLandsOnTheCurrentDrive) {
    ASSERT_TRUE(Write("\\.\\output.dot", "on C"));
    SetCurrentDrive('D');
    ASSERT_TRUE(Write("\\.\\output.dot", "on D"));
    EXPECT_EQ(ReadFile(m_c.Path() / "output.dot"), "on C");
    EXPECT_EQ(ReadFile(m_d.Path() / "output.dot"), "on D");
}

// Gives 0 when there is no such file, as for the spare after a first run.
ino_t Inode(const std::filesystem::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(OutputFileTest, ExistingFileIsReplacedWholeAndAFileHeldOpenIsNeverWrittenOver) {
    ASSERT_TRUE(Write("c:\\x.txt", "a longer first text"));
    const std::filesystem::path target = m_c.Path() / "x.txt";
    // A reader that has the old file open keeps reading the old text, through the next
    // run too, whose spare it holds.
    std::ifstream reader(target);
    ASSERT_TRUE(Write("C:\\x.txt", "ab"));
    EXPECT_EQ(ReadFile(target), "ab");
    EXPECT_EQ(Names(m_c.Path()), (std::vector<std::string>{".x.txt.spare", "x.txt"}));
    ASSERT_TRUE(Write("C:\\x.txt", "third"));
    EXPECT_EQ(ReadFile(target), "third");
    // Nothing is read through the stream before this point, so text written over the old file by
    // either later run would show here.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "a longer first text");
    EXPECT_EQ(Names(m_c.Path()), (std::vector<std::string>{".x.txt.spare", "x.txt"}));
}

// Each replacement keeps the file it replaced as the spare, and the next one writes over
// that spare, cut to its own length, instead of making a new file.
TEST_F(OutputFileTest, SpareIsWrittenOverAndCutToTheNewLength) {
    // Run n writes over the file of run n - 2: run 2 puts 5000 bytes over 100, run 3 puts 1 over
    // 7, run 4 empties one of 5000, and run 7 puts 64 over 64.
    const std::filesystem::path target = m_c.Path() / "x.txt";
    const std::filesystem::path spare = SpareOf(target);
    EXPECT_EQ(spare, m_c.Path() / ".x.txt.spare");
    // Longer, shorter and as long as the spare it writes over (the file of two runs before).
    const std::size_t lengths[] = {100, 7, 5000, 1, 0, 64, 0, 64};
    std::string previous;
    ino_t spareInode = 0;
    for (std::size_t run = 0; run < std::size(lengths); ++run) {
        SCOPED_TRACE(run);
        // Each run has its own letter, 'a' for run 0 and 'b' for run 1, so bytes left over from an
        // earlier run differ from the new ones.
        const std::string text(lengths[run], static_cast<char>('a' + run));
        ASSERT_TRUE(Write("c:\\x.txt", text));
        EXPECT_EQ(ReadFile(target), text);
        if (run >= 1) {
            EXPECT_EQ(ReadFile(spare), previous);
        }
        // The first run replaces nothing and the second finds no spare yet. From the third on, the
        // new target must have the inode that the spare had after the run before.
        if (run >= 2) {
            EXPECT_EQ(Inode(target), spareInode) << "the spare was not written over";
        }
        spareInode = Inode(spare);
        previous = text;
    }
}

TEST_F(OutputFileTest, FileThatAnotherNameSharesIsNeverWrittenOver) {
    const std::filesystem::path target = m_c.Path() / "x.txt";
    const std::filesystem::path users = m_d.Path() / "users.txt";
    ASSERT_TRUE(Write("c:\\x.txt", "first"));
    // The user's own name for the output of a run, and files of theirs planted where the
    // spare goes, by a second name and by a symbolic link.
    std::filesystem::create_hard_link(target, users);
    // Were the first file kept as the spare here and reused by the third write, the user's second
    // name for it would show the new text.
    ASSERT_TRUE(Write("c:\\x.txt", "second"));
    ASSERT_TRUE(Write("c:\\x.txt", "third"));
    EXPECT_EQ(ReadFile(users), "first");
    EXPECT_EQ(ReadFile(target), "third");
    for (const bool symbolic : {false, true}) {
        SCOPED_TRACE(symbolic);
        // Creating either kind of link fails if the name is taken. Removing a spare that is not
        // there is no error, and removing a link leaves users.txt alone.
        std::filesystem::remove(SpareOf(target));
        if (symbolic) {
            std::filesystem::create_symlink(users, SpareOf(target));
        } else {
            std::filesystem::create_hard_link(users, SpareOf(target));
        }
        ASSERT_TRUE(Write("c:\\x.txt", "fourth"));
        EXPECT_EQ(ReadFile(target), "fourth");
        EXPECT_EQ(ReadFile(users), "first");
    }
}

TEST_F(OutputFileTest, FilesLargerThanASpareMayBeAreFreed) {
    // One byte past the limit, so the replaced file must vanish instead of staying as the spare.
    const std::string large(static_cast<std::size_t>(kLargestSpareBytes) + 1, 'x');
    ASSERT_TRUE(Write("c:\\x.txt", large));
    ASSERT_TRUE(Write("c:\\x.txt", "small"));
    EXPECT_EQ(Names(m_c.Path()), std::vector<std::string>{"x.txt"});
}

TEST_F(OutputFileTest, FilesAreCreatedAsAPlainOpenWould) {
    // A plain open asks for 0666, and 0666 without the bits of 022 is 0644. A temporary file left
    // with the private mode 0600 would fail the check below.
    const mode_t previous = umask(022);
    ASSERT_TRUE(Write("c:\\x.txt", "x"));
    umask(previous);
    struct stat status {};
    ASSERT_EQ(stat((m_c.Path() / "x.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(OutputFileTest, PathThatCannotBeWrittenIsToldAndTouchesNothing) {
    std::filesystem::create_directory(m_c.Path() / "taken");
    const struct {
        const char* windowsPath;
        const char* told;
    } rows[] = {
        {"e:\\x.txt", "cannot write e:\\x.txt: its drive is not mapped"},
        {"c:\\missing\\x.txt", "No such file or directory"},
        {"d:\\missing\\x.txt", "No such file or directory"},
        {"c:\\taken", "taken': it is a directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.windowsPath);
        // A new set for each row, so that one row's failure cannot pass for the next one's.
        COutputFiles files;
        EXPECT_FALSE(Write(row.windowsPath, "x"));
        EXPECT_TRUE(files.Failed());
        // Only part of the message is compared, since the scratch directory's path differs from
        // run to run.
        EXPECT_NE(files.Failure().find(row.told), std::string::npos) << files.Failure();
        EXPECT_FALSE(files.Commit());
    }
    EXPECT_EQ(Names(m_c.Path()), std::vector<std::string>{"taken"});
    EXPECT_TRUE(IsEmptyDirectory(m_c.Path() / "taken"));
    EXPECT_TRUE(IsEmptyDirectory(m_d.Path()));
}

TEST_F(OutputFileTest, SetPutsItsFilesInPlaceOnlyWhenCommitted) {
    ASSERT_TRUE(Write("c:\\a.txt", "old a"));
    ASSERT_TRUE(Write("c:\\gone.txt", "older"));
    ASSERT_TRUE(Write("c:\\gone.txt", "old"));  // and its spare, which goes with it
    {
        COutputFiles files;
        ASSERT_TRUE(Write("c:\\a.txt", "new a"));
        ASSERT_TRUE(Write("c:\\b.txt", "new b"));
        files.RemoveOnCommit("c:\\gone.txt");
        // Asking to remove a file that does not exist must not make the commit fail.
        files.RemoveOnCommit("c:\\never-there.txt");
        // Still inside the set: the closed files must not be visible under their final names yet.
        EXPECT_EQ(ReadFile(m_c.Path() / "a.txt"), "old a");
        EXPECT_FALSE(std::filesystem::exists(m_c.Path() / "b.txt"));
        ASSERT_TRUE(files.Commit()) << files.Failure();
    }
    EXPECT_EQ(ReadFile(m_c.Path() / "a.txt"), "new a");
    EXPECT_EQ(ReadFile(m_c.Path() / "b.txt"), "new b");
    // a.txt replaced a file and so has a spare; b.txt is new and has none. gone.txt went together
    // with its own spare.
    EXPECT_EQ(Names(m_c.Path()), (std::vector<std::string>{".a.txt.spare", "a.txt", "b.txt"}));
}

TEST_F(OutputFileTest, SetThatFailedOrWasNotCommittedChangesNothing) {
    ASSERT_TRUE(Write("c:\\a.txt", "old a"));
    {
        // This set ends without Commit, which must drop both the new text and the removal asked
        // for.
        COutputFiles files;
        ASSERT_TRUE(Write("c:\\a.txt", "new a"));
        files.RemoveOnCommit("c:\\a.txt");
    }
    {
        // One file that cannot be opened spoils the whole set: a.txt was written without trouble,
        // yet it must not be put in place either.
        COutputFiles files;
        ASSERT_TRUE(Write("c:\\a.txt", "new a"));
        EXPECT_FALSE(Write("c:\\missing\\b.txt", "b"));
        EXPECT_FALSE(files.Commit());
    }
    // The single name also shows that no temporary file and no spare was left behind.
    EXPECT_EQ(Names(m_c.Path()), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(ReadFile(m_c.Path() / "a.txt"), "old a");
}

TEST_F(OutputFileTest, FailedWriteIsToldWithTheFileAndTheReasonAndChangesNothing) {
    ASSERT_TRUE(Write("c:\\x.txt", "old"));
    // Writes past a file size limit fail with EFBIG once SIGXFSZ is ignored.
    struct rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process, so it has to be ignored before the limit is lowered.
    void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // Only the soft limit is lowered. The hard one stays, so that the old value can be set again
    // without privileges.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        COutputFiles files;
        // Opening works and 1000 bytes then run into the limit of 16, so Write still returns true
        // and only the set knows of the failure.
        EXPECT_TRUE(Write("c:\\x.txt", std::string(1000, 'x')));
        EXPECT_EQ(files.Failure(),
                  "cannot write '" + (m_c.Path() / "x.txt").string() + "': File too large");
        EXPECT_FALSE(files.Commit());
    }
    // Limit and signal handling belong to the whole process and would otherwise carry over into
    // later tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(ReadFile(m_c.Path() / "x.txt"), "old");
    EXPECT_EQ(Names(m_c.Path()), std::vector<std::string>{"x.txt"});
}

TEST_F(OutputFileTest, SpaceCheckNamesBothFiguresWhenTheFilesWouldNotFit) {
    COutputFiles files;
    EXPECT_TRUE(files.CheckSpace({{"c:\\small.txt", 10}}));
    // 2 to the power of 62 is the 4,611,686,018,427,387,904 of the message. Nothing is written;
    // the sizes are only compared with the free space.
    EXPECT_FALSE(files.CheckSpace({{"c:\\huge.txt", std::uint64_t{1} << 62}}));
    EXPECT_NE(files.Failure().find("not enough space in '" + m_c.Path().string() +
                                   "' for huge.txt: the files of this run need "
                                   "4,611,686,018,427,387,904 bytes"),
              std::string::npos)
        << files.Failure();
    EXPECT_NE(files.Failure().find(" are free"), std::string::npos);
}

TEST_F(OutputFileTest, FatalSignalCleanupRemovesTheTemporaryFiles) {
    COutputFiles files;
    ASSERT_TRUE(Write("c:\\a.txt", "a"));
    // One file is closed and waiting for a commit, the other is still open. The cleanup must find
    // both, though neither has its final name yet.
    std::unique_ptr<COutputFile> open = OpenOutputFile("c:\\b.txt");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(Names(m_c.Path()).size(), 2u);
    RemoveUnfinishedOutputFiles();
    EXPECT_TRUE(IsEmptyDirectory(m_c.Path()));
}

TEST(FormatBytesTest, ExactWithMegabytesAtAGlance) {
    EXPECT_EQ(FormatBytes(0), "0 bytes");
    EXPECT_EQ(FormatBytes(999'999), "999,999 bytes");
    // The rough figure counts megabytes of 1,000,000 bytes and drops the rest; 999,999 bytes stay
    // below one and get none.
    EXPECT_EQ(FormatBytes(593'412'345), "593,412,345 bytes (593 MB)");
}

}  // namespace
}  // namespace platform
