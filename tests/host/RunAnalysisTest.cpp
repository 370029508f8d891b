// The analysis run end to end: text in, value shown, files left on the mapped drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "host/Commands.h"
#include "platform/Drives.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary, so that the comparisons see the bytes as they are on disk. A file that cannot
// be opened gives an empty string, not an error, so a missing file shows up as a failed
// comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Drives C: and D: on fresh directories, and a PATH without the renderer.
class RunAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side apart. The directory is still
        // removed first, since a process id can come round again and leave old files under the
        // same name.
        m_root = fs::temp_directory_path() /
                 ("quillmoss-run-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(C());
        fs::create_directories(D());
        platform::MapDrive('C', C());
        platform::MapDrive('D', D());
        const char* path = std::getenv("PATH");
        // A std::string cannot be built from a null pointer, so an unset PATH is saved as an empty
        // one, and TearDown then sets it to empty.
        m_savedPath = path ? path : "";
        ::setenv("PATH", "", 1);
    }
    void TearDown() override {
        ::setenv("PATH", m_savedPath.c_str(), 1);
        platform::ResetDrives();
        fs::remove_all(m_root);
    }

    fs::path C() const { return m_root / "c"; }
    fs::path D() const { return m_root / "d"; }

    // Runs the analysis and returns the values it showed.
    std::vector<std::int32_t> Run(const std::string& text) {
        // Collects each value the callback gets instead of keeping the last, so that comparing
        // with a vector of one element also proves that the callback ran exactly once.
        std::vector<std::int32_t> shown;
        RunAnalysis(text.data(), static_cast<std::int32_t>(text.size()),
                    [&](std::int32_t value) { shown.push_back(value); });
        return shown;
    }

    fs::path m_root;
    std::string m_savedPath;
};

const char* const kWhileLoop = "while (x > 0)\n{\nx--;\n}\n";

TEST_F(RunAnalysisTest, LeavesTheValueAndTheThreeFiles) {
    // Four edges over three nodes: 4 − 3 + 2 = 3.
    EXPECT_EQ(Run(kWhileLoop), std::vector<std::int32_t>{3});

    EXPECT_EQ(ReadFile(C() / "output.dot"),
              "digraph G\n{\n\t0\n\t0 ->1\n\t0 ->2\n\t1\n\t1 ->0\n\t1 ->2\n\t2\n}\n");
    // No block has child lines here, although the DOT text above has edges: this dump holds the
    // nodes as they were before they were linked. The number that opens each block is the node's
    // level, not its position.
    EXPECT_EQ(ReadFile(C() / "nodes.txt"),
              "0 while (x > 0)\ninelse 0\niselse 0\ninif 0\nindo 0\n\n"
              "1 {...}\ninelse 0\niselse 0\ninif 0\nindo 0\n\n"
              "0 }\ninelse 0\niselse 0\ninif 0\nindo 0\n\n");
    // Only the block of the loop body, node 1, is looked for. Its two children are the loop head,
    // 0, and the end, 2, as in the DOT text.
    const std::string tree = ReadFile(C() / "tree.txt");
    EXPECT_NE(tree.find("1\tnode number 1\n1\tlabel {...}\n1\tlevel 1\n1\tword \n1\tinif 0\n"
                        "1\tinelse 0\n1\tinwhile 1\n1\tindo 0\n1\tincase 0\n1\tcasenum 0\n"
                        "1\tchildren: \n1\tchild label while (x > 0)\n1\tchild word while\n"
                        "1\tchild number 0\n1\tchild label }\n1\tchild word \n"
                        "1\tchild number 2\n\n"),
              std::string::npos)
        << tree;
    EXPECT_TRUE(GetNodeList()->empty()) << "the run must release its node list";
    ReleaseNodeList();
}

TEST_F(RunAnalysisTest, BlanksAndLineBreaksOnlyGiveOne) {
    // Text without a statement still leaves one node and no edge: 0 − 1 + 2 = 1.
    EXPECT_EQ(Run("   \n\n  \r\n"), std::vector<std::int32_t>{1});
    EXPECT_EQ(ReadFile(C() / "output.dot"), "digraph G\n{\n\t0\n}\n");
}

TEST_F(RunAnalysisTest, SecondRunReplacesTheFirstRunsFiles) {
    // The first run's files are longer than the second's, so any bytes left over from it would
    // show in the comparisons below.
    Run(kWhileLoop);
    EXPECT_EQ(Run("x;\n"), std::vector<std::int32_t>{1});
    EXPECT_EQ(ReadFile(C() / "output.dot"), "digraph G\n{\n\t0\n}\n");
    EXPECT_EQ(ReadFile(C() / "nodes.txt"), "0 }\ninelse 0\niselse 0\ninif 0\nindo 0\n\n");
}

TEST_F(RunAnalysisTest, DotFileGoesToTheRootOfTheCurrentDrive) {
    // Only the DOT path follows the current drive. The two dumps stay on C: whichever drive is
    // current.
    platform::SetCurrentDrive('D');
    Run(kWhileLoop);
    EXPECT_TRUE(fs::exists(D() / "output.dot"));
    EXPECT_FALSE(fs::exists(C() / "output.dot"));
    EXPECT_TRUE(fs::exists(C() / "nodes.txt"));
    EXPECT_TRUE(fs::exists(C() / "tree.txt"));
}

TEST_F(RunAnalysisTest, FileThatCannotBeWrittenIsToldAndNothingIsShownOrChanged) {
    // The comma operator finishes the run before the file is read, so `before` holds the output of
    // a run that succeeded.
    const std::string before = (Run(kWhileLoop), ReadFile(C() / "output.dot"));
    const struct {
        char currentDrive;
        const char* directoryInTheWay;  // relative to m_root, or null
        const char* told;
    } rows[] = {
        {'C', "c/tree.txt", "c/tree.txt': it is a directory"},
        {'D', "d/output.dot", "d/output.dot': it is a directory"},
        {'E', nullptr, "cannot write \\.\\output.dot: its drive is not mapped"},
    };
    // Each row makes a different file impossible to write: a dump on C:, the DOT file on D:, then
    // the DOT file on a drive that SetUp never maps.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.told);
        if (row.directoryInTheWay != nullptr) {
            // A directory of the same name cannot be created while the file is there. On D: no
            // file exists yet, and fs::remove then just returns false.
            fs::remove(m_root / row.directoryInTheWay);
            fs::create_directory(m_root / row.directoryInTheWay);
        }
        platform::SetCurrentDrive(row.currentDrive);
        std::vector<std::int32_t> shown;
        const std::string failure =
            RunAnalysis(kWhileLoop, static_cast<std::int32_t>(std::string(kWhileLoop).size()),
                        [&](std::int32_t value) { shown.push_back(value); }, AnalysisSettings{});
        EXPECT_NE(failure.find(row.told), std::string::npos) << failure;
        EXPECT_TRUE(shown.empty());
        // In the first row only tree.txt is blocked, while the DOT file on C: could be written. It
        // must keep its old bytes all the same: one file that fails holds back the others.
        EXPECT_EQ(ReadFile(C() / "output.dot"), before);
        EXPECT_TRUE(GetNodeList()->empty());
        ReleaseNodeList();
        for (const fs::path& directory : {C(), D()}) {
            // A failed run may leave no entry on either drive whose name begins with a dot.
            for (const auto& entry : fs::directory_iterator(directory)) {
                EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
            }
        }
        if (row.directoryInTheWay != nullptr) {
            // The directory is empty, so fs::remove can take it away. Otherwise C: would still be
            // blocked in the later rows, and they would fail for the wrong reason.
            fs::remove(m_root / row.directoryInTheWay);
        }
    }
}

TEST_F(RunAnalysisTest, WithoutDumpsOnlyTheDotFileIsLeft) {
    // This run leaves nodes.txt and tree.txt behind. The checks at the end therefore prove that a
    // run without dumps removes the old ones, not just that it writes none.
    Run(kWhileLoop);
    std::vector<std::int32_t> shown;
    std::uint64_t told = 0;
    AnalysisSettings settings;
    settings.writeDumps = false;
    settings.beforeWriting = [&](std::uint64_t bytes) { told = bytes; };
    EXPECT_EQ(RunAnalysis("x;\n", 3, [&](std::int32_t value) { shown.push_back(value); },
                          settings),
              "");
    EXPECT_EQ(shown, std::vector<std::int32_t>{1});
    // With the dumps off, the size told beforehand covers the DOT file alone.
    EXPECT_EQ(told, fs::file_size(C() / "output.dot"));
    EXPECT_FALSE(fs::exists(C() / "nodes.txt"));
    EXPECT_FALSE(fs::exists(C() / "tree.txt"));
}

TEST_F(RunAnalysisTest, SizeToldBeforeWritingIsWhatIsWritten) {
    std::uint64_t told = 0;
    AnalysisSettings settings;
    settings.beforeWriting = [&](std::uint64_t bytes) { told = bytes; };
    // An if with an else inside the loop gives nodes on several levels, so the sum also covers
    // indented lines and child lines.
    const std::string text = "while (x > 0)\n{\nif (a)\n{\nx--;\n}\nelse\ny;\n}\n";
    EXPECT_EQ(RunAnalysis(text.data(), static_cast<std::int32_t>(text.size()),
                          [](std::int32_t) {}, settings),
              "");
    EXPECT_EQ(told, fs::file_size(C() / "output.dot") + fs::file_size(C() / "nodes.txt") +
                        fs::file_size(C() / "tree.txt"));
}

TEST_F(RunAnalysisTest, ShowsTheValueBeforeReleasingTheNodes) {
    std::size_t nodesWhileShown = 0;
    // The list is measured inside the callback: it must still hold the loop's three nodes then,
    // and be empty once the run has returned.
    RunAnalysis(kWhileLoop, static_cast<std::int32_t>(std::string(kWhileLoop).size()),
                [&](std::int32_t) { nodesWhileShown = GetNodeList()->size(); });
    EXPECT_EQ(nodesWhileShown, 3u);
    EXPECT_TRUE(GetNodeList()->empty());
    ReleaseNodeList();
}

}  // namespace
