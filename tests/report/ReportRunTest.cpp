// The report over a folder: the walk, the order of the output whatever the number of
// workers, and bad files told one by one while the rest is reported.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/ReportRun.h"
#include "report/ReportWriter.h"
#include "report/SourceFiles.h"

namespace {

namespace fs = std::filesystem;

class ReportRunTest : public testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("quillmoss-report-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "src" / "deep");
        Write("src/a.c", "int a(void)\n{\n  return 1;\n}\n");
        Write("src/b.cpp", "namespace n {\nint b(int x) { if (x) { return 1; } return 0; }\n}\n");
        Write("src/deep/c.h", "inline int c() { return 2; }\n");
        Write("src/notes.txt", "void not_source() {}\n");
        Write("src/nul.c", std::string("void f() {}\n\0", 13));
        Write("src/latin1.c", "/* caf\xE9 */\nvoid f() {}\n");
        Write("src/open.c", "void f() {\n");
        for (int index = 0; index < 20; ++index) {
            Write("src/many" + std::to_string(100 + index) + ".c",
                  "int m" + std::to_string(index) + "(int a, int b) { return a && b; }\n");
        }
        fs::create_directory_symlink(m_root / "src", m_root / "src" / "deep" / "loop");
        fs::create_symlink(m_root / "src" / "a.c", m_root / "src" / "deep" / "linked.c");
        fs::create_symlink(m_root / "gone.c", m_root / "src" / "deep" / "dangling.c");
    }
    void TearDown() override { fs::remove_all(m_root); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_root / name, std::ios::binary) << bytes;
    }

    // The JSON report and the problems of a run with `workers`, as the sink saw them;
    // `adjust` may change the run's other settings. With `composed`, the workers compose
    // each file's part.
    std::string Report(std::size_t workers, std::vector<std::string>& problems,
                       const std::function<void(report::ReportSettings&)>& adjust = {},
                       bool composed = false) const {
        report::FileSelection selection;
        selection.excludes = {"many11*"};
        const report::FoundFiles found =
            report::FindSourceFiles({(m_root / "src").string()}, selection);
        std::ostringstream out;
        const auto writer = report::MakeReportWriter(report::ReportFormat::kJson, out, {});
        report::ReportSettings settings;
        settings.workers = workers;
        if (composed) {
            settings.compose = [&](const report::FileReport& file) {
                return writer->Compose(file);
            };
        }
        if (adjust) {
            adjust(settings);
        }
        const report::ReportSummary summary =
            report::RunReport(found.files, settings, [&](const report::FileReport& file) {
                if (!file.problem.empty()) {
                    problems.push_back(fs::path(file.path).filename().string() + ": " +
                                       file.problem);
                }
                writer->File(file);
            });
        writer->End(summary);
        return out.str();
    }

    fs::path m_root;
};

TEST_F(ReportRunTest, GivesTheSameReportWhateverTheNumberOfWorkers) {
    std::vector<std::string> oneProblems;
    const std::string one = Report(1, oneProblems);
    for (const std::size_t workers : {1U, 2U, 8U, 32U}) {
        for (const bool composed : {false, true}) {
            std::vector<std::string> problems;
            EXPECT_EQ(Report(workers, problems, {}, composed), one)
                << workers << " workers, composed by them: " << composed;
            EXPECT_EQ(problems, oneProblems);
        }
    }
    // Name order, the folder walked once although a link leads back into it, a link to a
    // file taken as the file and a dangling one passed over (TellsEachBadFile...), the glob
    // and the extensions applied.
    const std::string src = (m_root / "src").string();
    EXPECT_LT(one.find(src + "/a.c"), one.find(src + "/b.cpp"));
    EXPECT_LT(one.find(src + "/b.cpp"), one.find(src + "/deep/c.h"));
    EXPECT_EQ(one.find("/loop/"), std::string::npos);
    EXPECT_NE(one.find(src + "/deep/linked.c"), std::string::npos);
    EXPECT_EQ(one.find("notes.txt"), std::string::npos);
    EXPECT_EQ(one.find("many110"), std::string::npos);
    EXPECT_NE(one.find("many109"), std::string::npos);
    // The analysis works by lines: an if on the function's one line adds nothing to ccm.
    EXPECT_NE(one.find("\"name\": \"n::b\", \"start\": 2, \"line\": 2, \"end\": 2, \"ccm\": 1, "
                       "\"ccn\": 2, \"nloc\": 1, \"params\": 1, \"depth\": 1"),
              std::string::npos)
        << one;
}

TEST_F(ReportRunTest, FindsEachFileWithItsSize) {
    const report::FoundFiles found = report::FindSourceFiles(
        {(m_root / "src").string(), (m_root / "src" / "notes.txt").string()}, {});
    ASSERT_EQ(found.sizes.size(), found.files.size());
    for (std::size_t index = 0; index < found.files.size(); ++index) {
        EXPECT_EQ(found.sizes[index], fs::file_size(found.files[index])) << found.files[index];
    }
    EXPECT_EQ(found.files.back(), (m_root / "src" / "notes.txt").string());
}

TEST_F(ReportRunTest, RunsEachWorkersLoopThroughTheGivenRunner) {
    std::vector<std::string> problems;
    const std::string plain = Report(4, problems);
    std::atomic<int> loops{0};
    const std::string run = Report(4, problems, [&](report::ReportSettings& settings) {
        settings.runWorker = [&](const std::function<void()>& loop) {
            ++loops;
            loop();
        };
    });
    EXPECT_EQ(loops, 4);
    EXPECT_EQ(run, plain);
}

TEST_F(ReportRunTest, RunsTheLoopOfASingleFileThroughTheGivenRunner) {
    report::ReportSettings settings;
    settings.workers = 4;
    int loops = 0;
    settings.runWorker = [&](const std::function<void()>& loop) {
        ++loops;
        loop();
    };
    std::vector<std::string> names;
    report::RunReport({(m_root / "src" / "b.cpp").string()}, settings,
                      [&](const report::FileReport& file) {
                          for (const report::ReportedFunction& reported : file.functions) {
                              names.push_back(reported.function.name);
                          }
                      });
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(names, std::vector<std::string>{"n::b"});
}

// The sink runs on whichever worker hands the next file on: what it throws reaches the
// caller, and no file is handed on after it.
TEST_F(ReportRunTest, RethrowsWhatTheSinkThrewAndHandsNothingOnAfterIt) {
    const report::FoundFiles found = report::FindSourceFiles({(m_root / "src").string()}, {});
    ASSERT_GT(found.files.size(), 10U);
    for (const std::size_t workers : {1U, 4U}) {
        report::ReportSettings settings;
        settings.workers = workers;
        std::size_t handed = 0;
        EXPECT_THROW(report::RunReport(found.files, settings,
                                       [&](const report::FileReport&) {
                                           if (++handed == 3) {
                                               throw std::runtime_error("disk full");
                                           }
                                       }),
                     std::runtime_error)
            << workers << " workers";
        EXPECT_EQ(handed, 3U) << workers << " workers";
    }
}

TEST_F(ReportRunTest, TellsEachBadFileAndReportsTheRest) {
    std::vector<std::string> problems;
    const std::string json = Report(4, problems);
    const std::vector<std::string> expected{
        "latin1.c: is not UTF-8 text (line 1)",
        "nul.c: holds a NUL byte on line 2: not a text file",
        "open.c: unbalanced braces: the '{' on line 1 is never closed",
    };
    EXPECT_EQ(problems, expected);
    EXPECT_NE(json.find("\"name\": \"c\""), std::string::npos);
}

// Files of many functions, each with its own name and a ccm of 1 to 4: a few large enough
// that workers are started to join the file's first worker, and many small ones, whose
// workers then join the others' files as they come and go.
class ManyFunctionsTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("quillmoss-many-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        for (int file = 0; file < 60; ++file) {
            const int functions = file < 3 ? 2500 : 2 + file % 17;
            std::string text;
            for (int function = 0; function < functions; ++function) {
                const std::string name =
                    "f" + std::to_string(file) + "_" + std::to_string(function);
                text += "int " + name + "(int x)\n{\n";
                for (int branch = 0; branch < function % 4; ++branch) {
                    text += "  if (x > " + std::to_string(branch) + ")\n  {\n    x = 1;\n  }\n";
                }
                text += "  return x;\n}\n";
                m_expected.push_back(name + " " + std::to_string(1 + function % 4));
            }
            m_functions.push_back(static_cast<std::size_t>(functions));
            m_files.push_back((m_folder / ("many" + std::to_string(file) + ".c")).string());
            std::ofstream(m_files.back(), std::ios::binary) << text;
        }
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Each function as "name ccm", in the order the sink saw them, and the functions that
    // onWorker saw of each file.
    std::vector<std::string> Report(std::size_t workers, std::vector<std::size_t>& onWorker) const {
        report::ReportSettings settings;
        settings.workers = workers;
        onWorker.assign(m_files.size(), 0);
        std::mutex mutex;
        settings.onWorker = [&](std::size_t index, report::FileReport& file) {
            const std::lock_guard<std::mutex> lock(mutex);
            onWorker[index] += file.functions.size();
        };
        std::vector<std::string> seen;
        report::RunReport(m_files, settings, [&](const report::FileReport& file) {
            EXPECT_EQ(file.problem, "");
            for (const report::ReportedFunction& reported : file.functions) {
                seen.push_back(
                    reported.function.name + " " +
                    std::to_string(reported.function.figures[report::Index(report::Metric::kCcm)]));
            }
        });
        return seen;
    }

    fs::path m_folder;
    std::vector<std::string> m_files;
    std::vector<std::string> m_expected;   // as Report gives them
    std::vector<std::size_t> m_functions;  // of each file
};

TEST_F(ManyFunctionsTest, ReportsEachFunctionOnceInOrderWhateverTheNumberOfWorkers) {
    for (const std::size_t workers : {1U, 2U, 4U, 15U}) {
        std::vector<std::size_t> onWorker;
        EXPECT_EQ(Report(workers, onWorker), m_expected) << workers << " workers";
        // Each file's report handed over once, whole, however many workers figured it.
        EXPECT_EQ(onWorker, m_functions) << workers << " workers";
    }
}

TEST(SourceFilesTest, TellsAPathThatCannotBeRead) {
    const report::FoundFiles found = report::FindSourceFiles({"/nonexistent/quillmoss"}, {});
    EXPECT_TRUE(found.files.empty());
    ASSERT_EQ(found.problems.size(), 1U);
    EXPECT_EQ(found.problems[0], "cannot read '/nonexistent/quillmoss': No such file or directory");
}

}  // namespace
