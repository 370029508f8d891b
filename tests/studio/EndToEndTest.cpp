// quillmoss-studio as a user runs it: the add-in registered and loaded,
// examples/nested.cpp opened and selected, QuillmossCommand run; the value dialog shows
// 8, and the files are those that quillmoss writes for the same text, byte for byte.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/ui/Xvfb.h"

namespace studio_test {
namespace {

namespace fs = std::filesystem;

struct ShellRun {
    int status = -1;
    std::string out;
};

// Runs a shell command line; its exit status and what it wrote to both streams.
ShellRun Shell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, read);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "studio-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        for (const char* folder : {"studio", "quillmoss", "snapshots"}) {
            fs::create_directory(m_root / folder);
        }
        m_environment = "QUILLMOSS_REGISTRY='" + (m_root / "registry.reg").string() + "' ";
        // Registered once, by a studio of its own, as a user adds an add-in before using
        // it. (In one process, a module loaded again after it was closed is more than
        // LeakSanitizer's end-of-process scan can take: it reads the closed module's
        // thread storage.)
        const ShellRun registered =
            Shell(m_environment + "QUILLMOSS_DISPLAY=headless '" + QUILLMOSS_STUDIO +
                  "' --register '" + QUILLMOSS_ADDIN + "' --script /dev/null");
        const std::string told = "registered " + std::string(QUILLMOSS_ADDIN) +
                                 "\nloaded Quillmoss.DSAddIn.1 from " + QUILLMOSS_ADDIN +
                                 " (first time)\nunloaded Quillmoss.DSAddIn.1\n";
        EXPECT_EQ(registered.out, told);
        EXPECT_EQ(registered.status, 0);
        const ShellRun reference = Shell(std::string("'") + QUILLMOSS_BINARY + "' --out '" +
                                         (m_root / "quillmoss").string() + "' " + kExample);
        ASSERT_EQ(reference.status, 0) << reference.out;
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string StudioCommand(const std::string& prefix) const {
        return m_environment + prefix + " '" + QUILLMOSS_STUDIO + "' --out '" +
               (m_root / "studio").string() + "' --snapshots '" + (m_root / "snapshots").string() +
               "' " + kExample + " --select-all --run QuillmossCommand --script /dev/null";
    }

    void ExpectTheFilesOfQuillmoss() const {
        for (const char* file : {"nodes.txt", "tree.txt", "output.dot", "graph.png"}) {
            SCOPED_TRACE(file);
            const std::string expected = Read(m_root / "quillmoss" / file);
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(Read(m_root / "studio" / file), expected);
        }
    }

    static constexpr const char* kExample = QUILLMOSS_EXAMPLES "/nested.cpp";
    fs::path m_root;
    std::string m_environment;
};

TEST_F(EndToEndTest, HeadlessTheDialogShowsEightAndTheFilesAreThoseOfQuillmoss) {
    const ShellRun run = Shell(StudioCommand("QUILLMOSS_DISPLAY=headless"));
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string loaded =
        "loaded Quillmoss.DSAddIn.1 from " + std::string(QUILLMOSS_ADDIN) + "\n";
    EXPECT_EQ(run.out.substr(0, loaded.size()), loaded) << run.out;
    EXPECT_NE(run.out.find("dialog \"Cyclomatic Complexity Metric Value\": 8\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("ran QuillmossCommand: S_OK\nunloaded Quillmoss.DSAddIn.1\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Read(m_root / "snapshots" / "dialog-1.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    ExpectTheFilesOfQuillmoss();
}

TEST_F(EndToEndTest, UnderXTheDialogIsARealWindowClosedWithEnter) {
    ui_test::CXvfb server;
    ASSERT_FALSE(server.Display().empty()) << server.Problem();
    const std::string display = "DISPLAY=" + server.Display() + " QUILLMOSS_DISPLAY=x11";
    // The studio waits in the dialog's modal loop until xdotool presses Enter in it.
    const std::string close = display + " timeout 60 xdotool search --sync --name " +
                              "'Cyclomatic Complexity Metric Value' key --window %1 Return";
    const ShellRun run = Shell("(" + close + " >/dev/null 2>&1) & " +
                               StudioCommand(display + " timeout 120") + "; wait");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("ran QuillmossCommand: S_OK\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("dialog \""), std::string::npos) << run.out;
    ExpectTheFilesOfQuillmoss();
}

}  // namespace
}  // namespace studio_test
