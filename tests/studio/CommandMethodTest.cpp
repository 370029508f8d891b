// The command method as the IDE runs it: by name through IDispatch, on the documents and
// selections of the studio, with the dialogs answered on the headless display.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/studio/StudioFixture.h"

namespace studio_test {
namespace {

using Lines = std::vector<std::string>;

// The doubled backslashes put a backslash and an 'n' into the expected text, not a line break: the
// studio tells a dialog's text escaped.
const std::string kErrorDialog =
    "dialog \"Quillmoss : Error\": No CPP source code file has been opened.\\n\\nPlease open a "
    "*.cpp or *.h file";
const std::string kSelectDialog = "dialog \"Quillmoss\": Select a function";
const std::string kRun = "ran QuillmossCommand: S_OK";
// Compared as a whole vector with what FilesOfC returns, so the sorted order counts as well as the
// names.
const Lines kAnalysisFiles = {"graph.png", "nodes.txt", "output.dot", "tree.txt"};

// A file of `text` in `directory`, opened as the active text document.
void OpenText(studio::CStudio& ide, const std::filesystem::path& directory,
              const std::string& text) {
    const std::filesystem::path path = directory / "source.cpp";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the studio opens it. Binary mode keeps the bytes as given, a NUL included.
    std::ofstream(path, std::ios::binary) << text;
    // A fatal assertion in a helper returns from the helper only; the calling test goes on with
    // its next statement.
    ASSERT_EQ(ide.OpenFile(path.string()), "");
}

class CommandMethodTest : public CStudioTest {
protected:
    // The base fixture comes first, then the studio, then the add-in. What loading told is
    // dropped, so a test sees only the messages of its own steps.
    void SetUp() override {
        CStudioTest::SetUp();
        StartStudio();
        ASSERT_EQ(Studio().Load(""), "");
        TakeTold();
    }

    void Open(const std::string& text) {
        OpenText(Studio(), m_root, text);
        TakeTold();
    }

    // Runs the command; what the studio told meanwhile.
    Lines Run() {
        // Both logs are emptied first, so the first and last calls looked at below are those of
        // this run and not of opening or selecting.
        TakeTold();
        TakeCalls();
        EXPECT_EQ(Studio().Run("QuillmossCommand"), "");
        const std::vector<std::string> calls = TakeCalls();
        // Every path switches the IDE's modeless windows off first and on again last.
        EXPECT_GE(calls.size(), 2u);
        // EXPECT_GE records a failure without stopping, so this check keeps front() and back()
        // away from an empty vector.
        if (calls.size() >= 2) {
            EXPECT_EQ(calls.front(), "EnableModeless false");
            EXPECT_EQ(calls.back(), "EnableModeless true");
        }
        EXPECT_TRUE(Application().ModelessEnabled());
        return TakeTold();
    }

    std::string ValueDialog(int value) {
        return "dialog \"Cyclomatic Complexity Metric Value\": " + std::to_string(value);
    }
};

// One way through the command: `prepare` brings the studio into the state, `told` is the full list
// of messages expected from the run, and `filesWritten` says whether the analysis got as far as
// its files.
struct PathRow {
    const char* name;
    std::function<void(studio::CStudio&, const std::filesystem::path&)> prepare;
    Lines told;
    bool filesWritten;
};

TEST_F(CommandMethodTest, ShowsTheErrorDialogTheMessageOrTheValue) {
    const PathRow rows[] = {
        {"no document",
         [](studio::CStudio&, const std::filesystem::path&) {},
         {kErrorDialog, kRun},
         false},
        {"a document that is not text",
         [](studio::CStudio& ide, const std::filesystem::path&) {
             ASSERT_EQ(ide.OpenOther("Resource.rc"), "");
         },
         {kErrorDialog, kRun},
         false},
        {"nothing selected",
         [](studio::CStudio& ide, const std::filesystem::path& root) {
             // Opened but with no selection made, so the command asks for one and writes nothing.
             OpenText(ide, root, "int f()\n{\n}\n");
         },
         {kSelectDialog, kRun},
         false},
        {"a selection that cannot be read",
         [](studio::CStudio& ide, const std::filesystem::path& root) {
             OpenText(ide, root, "int f()\n{\n}\n");
             ASSERT_EQ(ide.SelectAll(), "");
             // Set after SelectAll, so there is a selection but reading it fails. The command then
             // ends with S_OK and shows no dialog at all.
             ide.TextDocument()->Selection().m_unreadable = true;
         },
         {kRun},
         false},
        {"blanks and line breaks",
         [](studio::CStudio& ide, const std::filesystem::path& root) {
             // Blank text still counts as a selection: it is analysed, gives the base value 1 and
             // writes all four files.
             OpenText(ide, root, " \n\t\n  \n");
             ASSERT_EQ(ide.SelectAll(), "");
         },
         {"dialog \"Cyclomatic Complexity Metric Value\": 1", kRun},
         true},
    };
    // The rows share one studio and one output directory, so each has to clear its files and its
    // document before the next begins.
    for (const PathRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare(Studio(), m_root);
        TakeTold();
        EXPECT_EQ(Run(), row.told);
        EXPECT_EQ(FilesOfC(), row.filesWritten ? kAnalysisFiles : Lines{});
        // The list is taken once, before the loop, so removing files does not disturb the
        // iteration.
        for (const std::string& file : FilesOfC()) {
            std::filesystem::remove(m_c / file);
        }
        Studio().Close();
        TakeTold();
    }
}

// A run that cannot write its files is told, not passed over in silence.
TEST_F(CommandMethodTest, FilesThatCannotBeWrittenAreToldInAMessage) {
    // A directory in the file's place makes the write fail whatever the rights of the user running
    // the test, which permission bits would not do for root.
    std::filesystem::create_directory(m_c / "nodes.txt");
    Open("void f()\n{\n}\n");
    ASSERT_EQ(Studio().SelectAll(), "");
    EXPECT_EQ(Run(), (Lines{"dialog \"Quillmoss\": The analysis did not run: cannot write '" +
                                (m_c / "nodes.txt").string() + "': it is a directory",
                            kRun}));
    // The blocking directory is the sole entry: the failed run leaves none of the other files
    // behind.
    EXPECT_EQ(FilesOfC(), Lines{"nodes.txt"});
}

TEST_F(CommandMethodTest, TheTextIsCutAtItsFirstNul) {
    // What follows the NUL would add a loop: 3 instead of 2.
    const std::string before = "void f()\n{\n  if (a)\n  {\n    b();\n  }\n";
    const std::string after = "  while (c)\n  {\n    d();\n  }\n}\n";
    // The NUL is built as a string of length one, since a "\0" literal would be appended as an
    // empty C string and the text would hold no NUL.
    Open(before + std::string(1, '\0') + after);
    ASSERT_EQ(Studio().SelectAll(), "");
    EXPECT_EQ(Run(), (Lines{ValueDialog(2), kRun}));
    // Kept in memory because the second run writes the same file again.
    const std::string cut = ReadFileOfC("nodes.txt");

    // The same text without the NUL and its tail, so it also lacks the closing brace of f. Equal
    // values and equal nodes.txt show that nothing past the NUL reached the analysis.
    Open(before);
    ASSERT_EQ(Studio().SelectAll(), "");
    EXPECT_EQ(Run(), (Lines{ValueDialog(2), kRun}));
    EXPECT_EQ(ReadFileOfC("nodes.txt"), cut);
}

TEST_F(CommandMethodTest, TextBeyondAsciiReachesTheAnalysisAsUtf8) {
    Open("void f()\n{\n  if (größe > 0)\n  {\n    wähle();\n  }\n}\n");
    // The text has exactly seven lines, counted from 1, so this covers the whole function; its
    // single if gives 1 + 1 = 2.
    ASSERT_EQ(Studio().SelectLines(1, 7), "");
    EXPECT_EQ(Run(), (Lines{ValueDialog(2), kRun}));
    EXPECT_NE(ReadFileOfC("nodes.txt").find("if (größe > 0)"), std::string::npos);
}

}  // namespace
}  // namespace studio_test
