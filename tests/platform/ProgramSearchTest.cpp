// Which program the shell's execute operation starts, by the rules of the PATH search.
#include "platform/ProgramSearch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Drives.h"
#include "platform/Shell.h"
#include "tests/platform/ChildTest.h"
#include "tests/platform/TempDirectory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform_test::CTempDirectory;
using platform_test::CWorkingDirectory;
using platform_test::kPatience;

// Sets PATH (or unsets it, for nothing) until destroyed.
class CPathSetting {
public:
    explicit CPathSetting(const std::optional<std::string>& path) {
        // The value is copied because setenv may invalidate the pointer from getenv. When PATH was
        // unset, m_previous stays empty and the destructor unsets it again instead of leaving it
        // empty, which would mean something else to a search.
        if (const char* previous = std::getenv("PATH")) {
            m_previous = previous;
        }
        if (path) {
            setenv("PATH", path->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }
    ~CPathSetting() {
        if (m_previous) {
            setenv("PATH", m_previous->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }
    // A copy would put PATH back a second time, possibly over a later setting.
    CPathSetting(const CPathSetting&) = delete;
    CPathSetting& operator=(const CPathSetting&) = delete;

private:
    std::optional<std::string> m_previous;
};

struct SearchCase {
    const char* name;
    // Programs to create, "a/dot" and so on: directories a and b, w the working
    // directory, c the root of drive C:. A trailing '-' makes one that is not executable.
    std::vector<std::string> files;
    std::optional<std::string> path;  // {a}, {b} stand for the directories; nothing: unset
    const char* file;                 // as the shell is asked for it
    const char* found;                // "a/dot", or an absolute path; nothing: not found
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const SearchCase& test, std::ostream* stream) {
    *stream << test.name;
}

class ProgramSearchTest : public ::testing::TestWithParam<SearchCase> {
protected:
    void SetUp() override {
        ResetDrives();
        MapDrive('C', Directory('c'));
    }
    void TearDown() override { ResetDrives(); }

    // Creates the directory when first asked for it, and later calls find it there. A directory
    // named in a case's PATH therefore exists even if the case puts no program in it.
    fs::path Directory(char letter) const {
        fs::path directory = m_root.Path() / std::string(1, letter);
        fs::create_directories(directory);
        return directory;
    }

    // "a/dot" becomes "dot" in directory a, by skipping the letter and the slash; "/bin/sh" is
    // taken as it stands.
    fs::path Resolve(const std::string& file) const {
        return file.front() == '/' ? fs::path(file) : Directory(file[0]) / file.substr(2);
    }

    // Takes its own copy of the name, since the trailing '-' is cut off before the file is made.
    void Create(std::string file) const {
        const bool executable = file.back() != '-';
        if (!executable) {
            file.pop_back();
        }
        const fs::path program = Resolve(file);
        fs::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\nexit 0\n";
        // Permissions come last: a file that is already read-only could not be opened for writing
        // its script.
        fs::permissions(program, executable ? fs::perms::owner_all : fs::perms::owner_read);
    }

    std::string Expand(std::string path) const {
        for (const char letter : {'a', 'b'}) {
            const std::string mark = std::string("{") + letter + "}";
            // Searches from the start after each replacement, which ends because the directory put
            // in does not contain the mark itself.
            for (std::size_t at = path.find(mark); at != std::string::npos; at = path.find(mark)) {
                path.replace(at, mark.size(), Directory(letter).string());
            }
        }
        return path;
    }

    CTempDirectory m_root;
};

TEST_P(ProgramSearchTest, StartsTheProgramTheSearchFindsFirst) {
    const SearchCase& test = GetParam();
    for (const std::string& file : test.files) {
        Create(file);
    }
    // Both settings last until the test returns, by the early return too. The launch must run
    // inside them, since an empty PATH entry means the directory w.
    const CWorkingDirectory inW(Directory('w'));
    const CPathSetting path(test.path ? std::optional(Expand(*test.path)) : std::nullopt);

    // As in Windows, a result above 32 means that the program was started, and lower values are
    // error codes.
    const HINSTANCE result = ShellExecute(nullptr, "open", test.file, "", "C:\\", SW_HIDE);
    const std::optional<ShellLaunch> launch = LastShellLaunch();
    ASSERT_TRUE(launch);
    if (test.found == nullptr) {
        EXPECT_EQ(result, SE_ERR_FNF);
        EXPECT_EQ(launch->failure, std::string(test.file) + " was not found on PATH");
        return;
    }
    ASSERT_GT(result, 32) << launch->failure;
    // The started script is waited for, so that it does not outlive the scratch directories it
    // runs from.
    ASSERT_TRUE(launch->process->WaitFor(kPatience));
    EXPECT_TRUE(fs::path(launch->program).is_absolute()) << launch->program;
    // Compares the files and not their spelling, as /bin may itself be a link.
    EXPECT_TRUE(fs::equivalent(launch->program, Resolve(test.found))) << launch->program;
}

// For "dot.exe" on "{a}:{b}" the order is a/dot.exe, a/dot, b/dot.exe, b/dot: both names are tried
// in one directory before the next is looked at. So a/dot wins over b/dot.exe, but loses to
// a/dot.exe. A name without .exe is tried only as it stands.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramSearchTest,
    ::testing::Values(
        SearchCase{"BareNameInAnEarlierDirectoryBeatsExeInALaterOne",
                   {"a/dot", "b/dot.exe"},
                   "{a}:{b}",
                   "dot.exe",
                   "a/dot"},
        SearchCase{"ExeInAnEarlierDirectoryBeatsBareNameInALaterOne",
                   {"a/dot.exe", "b/dot"},
                   "{a}:{b}",
                   "dot.exe",
                   "a/dot.exe"},
        SearchCase{"ExeBeforeBareNameInOneDirectory",
                   {"a/dot", "a/dot.exe"},
                   "{a}",
                   "dot.exe",
                   "a/dot.exe"},
        SearchCase{"CaseOfExeDoesNotMatter", {"a/dot"}, "{b}:{a}", "dot.EXE", "a/dot"},
        SearchCase{"BareNameAskedNeverTakesExe", {"a/dot.exe", "b/dot"}, "{a}:{b}", "dot", "b/dot"},
        SearchCase{"NotExecutableIsPassedOver",
                   {"a/dot.exe-", "a/dot-", "b/dot"},
                   "{a}:{b}",
                   "dot.exe",
                   "b/dot"},
        SearchCase{"EmptyEntryIsTheWorkingDirectory",
                   {"w/dot", "b/dot.exe"},
                   "{a}::{b}",
                   "dot.exe",
                   "w/dot"},
        SearchCase{
            "TrailingEmptyEntryIsTheWorkingDirectory", {"w/dot"}, "{a}:", "dot.exe", "w/dot"},
        SearchCase{"UnsetPathIsBinThenUsrBin", {}, std::nullopt, "sh.exe", "/bin/sh"},
        SearchCase{"NameWithADirectoryFallsBackToTheBareName",
                   {"c/tools/dot", "a/dot.exe"},
                   "{a}",
                   "c:\\tools\\dot.exe",
                   "c/tools/dot"},
        SearchCase{"NameWithADirectoryTriesExeFirst",
                   {"c/tools/dot", "c/tools/dot.exe"},
                   "{a}",
                   "c:\\tools\\dot.exe",
                   "c/tools/dot.exe"},
        SearchCase{"NeitherNameAnywhere", {"a/dot-"}, "{a}:{b}", "dot.exe", nullptr}),
    [](const ::testing::TestParamInfo<SearchCase>& param) {
        // GoogleTest needs these names to be unique and made of letters and digits, so a new case
        // must not use spaces or dashes.
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace platform
