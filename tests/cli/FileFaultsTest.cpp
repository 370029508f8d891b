// The quillmoss command when DIR, the disk or standard output get in the way: every
// failure told, and the files of an earlier run left whole.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/CommandRun.h"
#include "tests/platform/TempDirectory.h"

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// Puts an obstacle in the way of the command's output, such as a directory where a file belongs, a
// tiny tmpfs or a low address-space limit, and checks the exit status, the message and the files
// left behind. Several tests follow one path: a small first run fills the directory, Contents
// takes a snapshot, a second run with another text meets the obstacle, and a new snapshot must
// equal the first. The last test lets many runs compete for one directory instead. Tests that
// depend on /dev/full, on mounting or on a build without AddressSanitizer skip themselves where
// they cannot work.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
// __has_feature expands to 1 or 0, so this one line serves builds with and without the sanitizer.
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

namespace {

using cli_test::CommandResult;
using cli_test::CommandSetup;
using platform_test::CTempDirectory;
using platform_test::ReadFile;

// One if gives three nodes and the edges 0->1, 0->2 and 1->2, a graph small enough to be spelled
// out in full below.
const std::string kIfText = "if (a)\n{\nx;\n}\n";

// Nests `depth` ifs around a single statement, so the complexity is depth + 1. Each level adds 11
// bytes and the statement 3, so depth 100 is a text of 1,103 bytes; depth 1 gives the same text as
// kIfText.
std::string BracedIfs(int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level) {
        text += "if (a)\n{\n";
    }
    text += "x;\n";
    // Closes as many braces as the first loop opened; the two counts must stay equal.
    for (int level = 0; level < depth; ++level) {
        text += "}\n";
    }
    return text;
}

// Every entry of `directory` but the spares, temporary files included, with the contents
// of the files.
std::map<std::string, std::string> Contents(const fs::path& directory) {
    // A map sorted by name, so two snapshots compare equal whatever order the directory iterator
    // returns.
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        // A spare may appear or change between two snapshots without any file of the run having
        // changed.
        if (cli_test::IsSpare(entry.path())) {
            continue;
        }
        // Anything that is not a regular file gets a fixed marker, so a directory standing in a
        // file's place still takes part in the comparison, but what lies inside it does not.
        contents[entry.path().filename().string()] =
            entry.is_regular_file() ? ReadFile(entry.path()) : "(not a file)";
    }
    return contents;
}

// A tmpfs of `size` (mount's notation) on a fresh directory, for as long as it lives.
class CSmallFileSystem {
public:
    // A failed mount does not throw. The object then stands on the plain directory, so a test has
    // to ask Mounted() before it relies on the size limit.
    explicit CSmallFileSystem(const std::string& size) {
        const std::string options = "size=" + size;
        m_mounted = mount("tmpfs", m_directory.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    // Unmounts before m_directory is destroyed, since members go after the destructor's body; a
    // directory that is still a mount point cannot be removed.
    ~CSmallFileSystem() {
        if (m_mounted) {
            umount(m_directory.Path().c_str());
        }
    }
    // A copy would unmount the same directory a second time.
    CSmallFileSystem(const CSmallFileSystem&) = delete;
    CSmallFileSystem& operator=(const CSmallFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    const fs::path& Path() const { return m_directory.Path(); }

private:
    // Must be a member that is ready before the constructor's body runs, because the body mounts
    // on its path.
    CTempDirectory m_directory;
    bool m_mounted = false;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own two
// directories.
class FileFaults : public ::testing::Test {
protected:
    CommandResult Run(const CommandSetup& setup) const {
        return cli_test::RunQuillmoss(setup, m_io.Path());
    }
    // Analyses `text` into `directory` without a picture.
    CommandResult RunInto(const fs::path& directory, const std::string& text,
                          std::vector<std::string> more = {}) const {
        // Extra options go after the common ones. Leaving the picture out keeps these runs
        // independent of an installed dot.
        std::vector<std::string> arguments{"--no-picture", "--out", directory.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run({.arguments = arguments, .input = text});
    }
    const fs::path& Dir() const { return m_dir.Path(); }

private:
    CTempDirectory m_dir;
    // Holds the captured streams, apart from m_dir, so they do not turn up in Contents(Dir()).
    CTempDirectory m_io;
};

// Each output file is blocked in turn, because a failure on any one of them must also leave the
// other two untouched.
TEST_F(FileFaults, FileThatCannotBeWrittenIsToldAndTheEarlierRunStaysWhole) {
    for (const char* file : {"nodes.txt", "tree.txt", "output.dot"}) {
        SCOPED_TRACE(file);
        const CTempDirectory dir;
        ASSERT_EQ(RunInto(dir.Path(), kIfText).status, 0);
        // The file has to go first: create_directory fails on a name that a regular file holds.
        fs::remove(dir.Path() / file);
        fs::create_directory(dir.Path() / file);
        // Taken after the swap, so the snapshot holds the marker for the blocked name and the
        // first run's text for the others.
        const std::map<std::string, std::string> before = Contents(dir.Path());

        // Depth 3 differs from the first run's single if, so a file that was overwritten would
        // show in the comparison.
        const CommandResult result = RunInto(dir.Path(), BracedIfs(3));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(std::string(file) + "': it is a directory"), std::string::npos)
            << result.err;
        EXPECT_EQ(Contents(dir.Path()), before);
    }
}

// Every write to /dev/full fails with ENOSPC, so a command that followed the link could not store
// its graph there.
TEST_F(FileFaults, OutputFileThatIsALinkIsReplacedNotWrittenThrough) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    fs::create_symlink("/dev/full", Dir() / "output.dot");
    const CommandResult result = RunInto(Dir(), kIfText);
    ASSERT_EQ(result.status, 0) << result.err;
    // symlink_status looks at the entry itself; status would follow a link and judge its target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Dir() / "output.dot")));
    EXPECT_EQ(ReadFile(Dir() / "output.dot"),
              "digraph G\n{\n\t0\n\t0 ->1\n\t0 ->2\n\t1\n\t1 ->2\n\t2\n}\n");
}

TEST_F(FileFaults, DirectoryThatTakesNoNewFileIsTold) {
    // As root the permission check passes, and the first file fails to be created.
    const CommandResult result = RunInto("/proc", kIfText);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The effective user decides which of the two checks speaks: root gets as far as creating
    // nodes.txt, others are stopped at the directory.
    EXPECT_NE(result.err.find(geteuid() == 0 ? "cannot create '/proc/nodes.txt': "
                                             : "--out '/proc': cannot be written"),
              std::string::npos)
        << result.err;
}

TEST_F(FileFaults, FilesThatWouldNotFitAreRefusedWithBothSizesAndNothingIsWritten) {
    // Each row gives the size of the tmpfs, the nesting depth and the part of the message that
    // tells the rows apart. The output far outgrows the input: depth 4000 is 44,003 bytes of text,
    // yet its files are told as 137,428,483 bytes.
    const struct {
        const char* size;
        int depth;
        const char* told;
    } rows[] = {
        // Large enough to be told before the space is checked: every byte, the node dump's
        // included, which could not be written whole.
        {"64k", 4000, "quillmoss: the files of this run take 137,428,483 bytes (137 MB);"},
        {"64k", 100, "not enough space in '"},
        {"2g", 100'000, "the files of this run need "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.depth);
        // A new file system for each row, unmounted at the end of the iteration, so no row finds
        // the files of another.
        const CSmallFileSystem disk(row.size);
        if (!disk.Mounted()) {
            // Skipping returns from the whole test, so the remaining rows are not tried either.
            GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << strerror(errno);
        }
        // This small run must fit even in 64k; it supplies the files that the refused run has to
        // leave alone.
        ASSERT_EQ(RunInto(disk.Path(), kIfText).status, 0);
        const std::map<std::string, std::string> before = Contents(disk.Path());

        const CommandResult result = RunInto(disk.Path(), BracedIfs(row.depth));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(row.told), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(" bytes"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(" are free"), std::string::npos) << result.err;
        // The snapshot includes temporary files, so a half-written leftover would fail here too.
        EXPECT_EQ(Contents(disk.Path()), before);
    }
}

// Uses the same depth and disk size as the refused 64k row above; leaving out the dumps is what
// makes the run fit.
TEST_F(FileFaults, WithoutDumpsTheDeepFunctionFitsAndTheOldDumpsGo) {
    const CSmallFileSystem disk("64k");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    ASSERT_EQ(RunInto(disk.Path(), kIfText).status, 0);
    const CommandResult result = RunInto(disk.Path(), BracedIfs(100), {"--no-dumps"});
    ASSERT_EQ(result.status, 0) << result.err;
    // 100 ifs and one more: 101.
    EXPECT_EQ(result.out, "Cyclomatic Complexity Metric Value: 101\n");
    std::map<std::string, std::string> left = Contents(disk.Path());
    // nodes.txt and tree.txt of the first run must be gone, as they would describe another
    // function than the new output.dot. Spares are not counted.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->first, "output.dot");
}

TEST_F(FileFaults, ValueThatCannotBeShownIsToldWithItsOwnStatus) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    // DIR is an ordinary directory here and only standard output is full, so the files succeed and
    // the value alone fails.
    const CommandResult result = Run({.arguments = {"--no-picture", "--out", Dir().string()},
                                      .input = kIfText,
                                      .outputTo = "/dev/full"});
    // Status 3 lets a caller tell this case, where the files are good, from the failures above
    // that give 1.
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("the value could not be written to standard output; the files "
                              "were written"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFile(Dir() / "output.dot"),
              "digraph G\n{\n\t0\n\t0 ->1\n\t0 ->2\n\t1\n\t1 ->2\n\t2\n}\n");
}

TEST_F(FileFaults, StackThatCannotBeHadIsToldAndTheEarlierRunStaysWhole) {
    if (kAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
    }
    // Runs without the limit, so there is an earlier result to preserve.
    ASSERT_EQ(RunInto(Dir(), kIfText).status, 0);
    const std::map<std::string, std::string> before = Contents(Dir());
    // An unbraced if chain nests a level per line; its walks ask for far more than 200 MB.
    std::string chain;
    for (int line = 0; line < 100'000; ++line) {
        chain += "if (a)\n";
    }
    chain += "x;\n";
    // The text itself is only 700,003 bytes, so the limit of 200,000,000 is met by the memory for
    // walking it, not by reading it.
    const CommandResult result = Run({.arguments = {"--no-picture", "--out", Dir().string()},
                                      .input = chain,
                                      .addressSpaceLimit = 200'000'000});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("quillmoss: out of memory: a stack of "), std::string::npos)
        << result.err;
    EXPECT_EQ(Contents(Dir()), before);
}

// Runs into one DIR follow each other, so what is left is the whole of one run: its four
// files as a run alone would leave them.
TEST_F(FileFaults, ConcurrentRunsIntoOneDirectoryLeaveTheFilesOfOneRun) {
    constexpr int kRuns = 20;
    std::vector<std::string> texts;
    std::vector<std::map<std::string, std::string>> alone;
    for (int run = 0; run < kRuns; ++run) {
        // Depths 1 to 20, no two alike, so the files of each run can be told from those of the
        // others.
        texts.push_back(BracedIfs(run + 1));
        const CTempDirectory own;
        const CTempDirectory io;
        const CommandResult result = cli_test::RunQuillmoss(
            {.arguments = {"--out", own.Path().string()}, .input = texts.back()}, io.Path());
        ASSERT_EQ(result.status, 0) << result.err;
        alone.push_back(Contents(own.Path()));
        // Without --no-picture a run leaves four files; a missing picture would make the later
        // comparison meaningless.
        ASSERT_EQ(alone.back().size(), 4u) << "is dot installed?";
    }

    // Sized before the threads start: each writes its own element, so no lock is needed and
    // nothing is moved in memory meanwhile.
    std::vector<CommandResult> results(kRuns);
    std::vector<std::thread> runs;
    // All made before the first thread starts: a thread reads the vector while it runs.
    std::vector<std::unique_ptr<CTempDirectory>> streams;
    streams.reserve(kRuns);
    runs.reserve(kRuns);
    for (int run = 0; run < kRuns; ++run) {
        streams.push_back(std::make_unique<CTempDirectory>());
    }
    for (int run = 0; run < kRuns; ++run) {
        // `run` is captured by value because the loop goes on changing it; the vectors are taken
        // by reference and outlive the threads, which are joined below.
        runs.emplace_back([&, run] {
            results[static_cast<std::size_t>(run)] =
                cli_test::RunQuillmoss({.arguments = {"--out", Dir().string()},
                                        .input = texts[static_cast<std::size_t>(run)]},
                                       streams[static_cast<std::size_t>(run)]->Path());
        });
    }
    // All threads must have ended before the results and the directory are read.
    for (std::thread& run : runs) {
        run.join();
    }
    for (const CommandResult& result : results) {
        EXPECT_EQ(result.status, 0) << result.err;
    }
    const std::map<std::string, std::string> left = Contents(Dir());
    // Compares whole maps, so a mixture, say one run's tree.txt beside another's output.dot,
    // matches none of the twenty.
    EXPECT_NE(std::find(alone.begin(), alone.end(), left), alone.end())
        << "the files in DIR belong to no single run";
}

}  // namespace
