// quillmoss --dialog and --dialog-png as users run them.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/cli/CommandRun.h"
#include "tests/platform/TempDirectory.h"
#include "tests/ui/Xvfb.h"

namespace {

using cli_test::CommandResult;
using cli_test::CommandSetup;
using cli_test::RunQuillmoss;

// A function of complexity 1 + `branches`.
std::string FunctionWith(int branches) {
    std::string text = "void f(int a)\n{\n";
    for (int branch = 0; branch < branches; ++branch) {
        text += "    if (a > " + std::to_string(branch) + ")\n    {\n        a--;\n    }\n";
    }
    return text + "}\n";
}

// How many pixels of a PNG file have exactly `red`, `green`, `blue`; -1 when the file is
// no PNG picture.
long CountInPng(const std::filesystem::path& path, unsigned red, unsigned green, unsigned blue,
                int* width = nullptr) {
    // Cairo hands back a surface object even on failure, with the error in its status, so the
    // failure path destroys it too.
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return -1;
    }
    // Pending drawing has to be flushed before the pixel memory is read directly.
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    // Rows may be padded, so the next row is found by the stride and not by width times four.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    long count = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // The mask drops the top byte, which holds alpha or nothing of use, so only the colour
            // is compared. Red 255, 0, 0 becomes 0xFF0000.
            const std::uint32_t pixel = row[x] & 0xFFFFFF;
            count += pixel == (red << 16 | green << 8 | blue) ? 1 : 0;
        }
    }
    if (width != nullptr) {
        *width = w;
    }
    cairo_surface_destroy(image);
    return count;
}

// A new fixture object is made for each test, so tests share no directories: `m_out` takes the
// program's output files, `m_scratch` the pictures and whatever the runner puts there.
class DialogCommandTest : public ::testing::Test {
protected:
    CommandSetup MakeSetup(std::vector<std::string> arguments, const std::string& input) {
        CommandSetup setup;
        // The common arguments come first and the test's own are appended, so every run writes its
        // files below `m_out`.
        setup.arguments = {"--no-picture", "--out", m_out.Path().string()};
        setup.arguments.insert(setup.arguments.end(), arguments.begin(), arguments.end());
        setup.input = input;
        return setup;
    }

    platform_test::CTempDirectory m_out;
    platform_test::CTempDirectory m_scratch;
};

// The two rows stand on either side of the colour limit: 10 branches make 11, which is red, and 9
// make 10, which is not.
TEST_F(DialogCommandTest, DialogPngPaintsTheValueInItsColourWithoutAnyDisplay) {
    struct Case {
        int branches;
        bool red;
    };
    for (const Case row : {Case{10, true}, Case{9, false}}) {
        SCOPED_TRACE(row.branches);
        const std::filesystem::path picture = m_scratch.Path() / "dialog.png";
        CommandSetup setup =
            MakeSetup({"--dialog-png", picture.string()}, FunctionWith(row.branches));
        // Bare names without "=" are how these tests ask for a run with no display.
        setup.environment = {"DISPLAY", "QUILLMOSS_DISPLAY"};
        const CommandResult result = RunQuillmoss(setup, m_scratch.Path());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_NE(result.out.find(std::to_string(row.branches + 1)), std::string::npos);
        int width = 0;
        const long red = CountInPng(picture, 255, 0, 0, &width);
        // This must come before the colour check: the -1 of a missing picture would otherwise pass
        // as "not red" in the second row.
        ASSERT_GE(red, 0) << "no picture at " << picture;
        EXPECT_GT(width, 200);
        EXPECT_EQ(red > 30, row.red) << red;
        EXPECT_TRUE(std::filesystem::exists(m_out.Path() / "output.dot"));
        // Both rows use one file name, so a picture left behind could let the next row pass
        // without painting.
        std::filesystem::remove(picture);
    }
}

TEST_F(DialogCommandTest, EmptyInputPaintsTheSelectFunctionMessage) {
    const std::filesystem::path picture = m_scratch.Path() / "message.png";
    const CommandResult result =
        RunQuillmoss(MakeSetup({"--dialog-png", picture.string()}, ""), m_scratch.Path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Select a function"), std::string::npos);
    // A missing or unreadable picture counts as -1 and fails here as well.
    EXPECT_GT(CountInPng(picture, 0, 0, 0), 20);
}

// The dialog program is run directly through the shell: 3 means no display, 2 arguments it cannot
// use, 1 a picture it cannot write.
TEST_F(DialogCommandTest, TheDialogProgramTellsItsEndsApart) {
    struct Case {
        const char* arguments;
        int status;
    };
    const Case cases[] = {
        {"12", 3},                 // no display
        {"--select-function", 3},  // no display
        {"", 2},                   // nothing to show
        {"12 13", 2},              // two things to show
        {"twelve", 2},             // no number
        {"--png '' 12", 2},        // no file
        {"--png /nonexistent/dir/x.png 12", 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.arguments);
        // Both variables are removed so that a display on the developer's own machine cannot
        // change the result. The shell also turns '' into a real empty argument.
        const std::string command = "env -u DISPLAY -u QUILLMOSS_DISPLAY " QUILLMOSS_DIALOG " " +
                                    std::string(row.arguments) + " 2>/dev/null";
        const int status = std::system(command.c_str());
        // std::system returns a wait status and not the exit code, so it is unpacked, and only
        // after a normal exit.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), row.status);
    }
}

// A display that is absent or refuses is no failure: the status stays 0, and the value (3 branches
// make 4) and the files still come out.
TEST_F(DialogCommandTest, WithoutADisplayOneLineSaysSoAndTheRunIsDone) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"no DISPLAY", {"DISPLAY", "QUILLMOSS_DISPLAY"}},
        {"a display that refuses", {"DISPLAY=:31999", "QUILLMOSS_DISPLAY"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CommandSetup setup = MakeSetup({"--dialog"}, FunctionWith(3));
        setup.environment = row.environment;
        const CommandResult result = RunQuillmoss(setup, m_scratch.Path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(cli_test::LineCount(result.err), 1u) << result.err;
        EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
        EXPECT_NE(result.out.find("Cyclomatic Complexity Metric Value: 4"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(m_out.Path() / "tree.txt"));
    }
}

TEST_F(DialogCommandTest, UnderARealXServerTheDialogShowsAndEnterClosesIt) {
    ui_test::CXvfb server;
    ASSERT_FALSE(server.Display().empty()) << server.Problem();
    CommandSetup setup = MakeSetup({"--dialog"}, FunctionWith(11));
    setup.environment = {"DISPLAY=" + server.Display(), "QUILLMOSS_DISPLAY"};
    // The program is started without waiting for it, because the dialog stays open until the key
    // press below.
    cli_test::CStartedQuillmoss run(setup, {}, m_scratch.Path());

    const std::string search = "DISPLAY=" + server.Display() +
                               " xdotool search --name 'Cyclomatic Complexity Metric Value' "
                               "2>/dev/null";
    std::string found;
    // The window appears some time after the start, so it is looked for up to 200 times with 50 ms
    // between, about ten seconds at least before giving up.
    for (int tries = 0; tries < 200 && found.empty(); ++tries) {
        found = ui_test::Output(search);
        if (found.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_FALSE(found.empty()) << run.Err();
    // stoul reads the leading number only, so if the search prints several windows the first one
    // is used.
    const unsigned long window = std::stoul(found);

    long red = 0;
    // A window can be found before it has been painted, so the red digits get a wait of their own.
    for (int tries = 0; tries < 200 && red <= 30; ++tries) {
        red = ui_test::RedInWindow(server.Display(), window);
        if (red <= 30) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_GT(red, 30) << "the value 12 is not shown in red";

    ui_test::Output("DISPLAY=" + server.Display() + " xdotool key --window " +
                    std::to_string(window) + " Return");
    // Waiting is possible only now that Return has been sent; before that the dialog would hold
    // the program open.
    const int status = run.Wait();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << run.Err();
    EXPECT_NE(run.Out().find("Cyclomatic Complexity Metric Value: 12"), std::string::npos);
}

}  // namespace
