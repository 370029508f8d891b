// The studio's command line and script lines, parsed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "studio/Options.h"
#include "studio/Script.h"

namespace studio_test {
namespace {

// Holds the arguments of one call and what must come back. When error is set, only the error is
// compared, so the fields after it are fillers in those rows.
struct OptionsRow {
    std::vector<const char*> arguments;
    std::string error;  // empty: parsed
    std::string file;
    bool selectAll;
    unsigned long selectFirst;  // 0: no --select
    std::string run;
};

TEST(StudioOptionsTest, ParsesTheCommandLine) {
    // The first row shows that no arguments at all is a valid command line. A range is refused
    // when it runs backwards (9-3) or starts at 0, since lines count from 1.
    const OptionsRow rows[] = {
        {{}, "", "", false, 0, ""},
        {{"f.cpp", "--select-all", "--run", "QuillmossCommand"},
         "",
         "f.cpp",
         true,
         0,
         "QuillmossCommand"},
        {{"f.cpp", "--select=3-9"}, "", "f.cpp", false, 3, ""},
        {{"f.cpp", "--select", "9-3"}, "malformed --select '9-3'", "", false, 0, ""},
        {{"f.cpp", "--select", "0-3"}, "malformed --select '0-3'", "", false, 0, ""},
        {{"--select-all"}, "--select and --select-all need a FILE", "", false, 0, ""},
        {{"f.cpp", "--select-all", "--select", "1-2"},
         "--select and --select-all cannot both be given",
         "",
         false,
         0,
         ""},
        {{"a.cpp", "b.cpp"}, "only one FILE may be given ('a.cpp' and 'b.cpp')", "", false, 0, ""},
        {{"--run"}, "--run needs a value (COMMAND)", "", false, 0, ""},
        {{"--select-all=x", "f.cpp"}, "option '--select-all' takes no value", "", false, 0, ""},
        {{"--frobnicate"}, "unknown option '--frobnicate'", "", false, 0, ""},
    };
    for (const OptionsRow& row : rows) {
        const studio::ParseResult parsed = studio::ParseOptions(row.arguments);
        SCOPED_TRACE(row.error);
        // Only the start of the message has to match, so a row may leave out its tail. An empty
        // expectation is a prefix of anything, which is why the next check compares emptiness as
        // well.
        EXPECT_EQ(parsed.error.substr(0, row.error.size()), row.error);
        EXPECT_EQ(parsed.error.empty(), row.error.empty());
        if (row.error.empty()) {
            EXPECT_EQ(parsed.options.file, row.file);
            EXPECT_EQ(parsed.options.selectAll, row.selectAll);
            // 0 can stand for "no selection" because a range starting at 0 is rejected as
            // malformed, so no parsed range begins there.
            EXPECT_EQ(parsed.options.select.has_value(), row.selectFirst != 0);
            if (parsed.options.select) {
                EXPECT_EQ(parsed.options.select->first, row.selectFirst);
            }
            EXPECT_EQ(parsed.options.run, row.run);
            // No row that parses names an add-in, so the default must come through in each of
            // them.
            EXPECT_EQ(parsed.options.addIn, studio::kDefaultAddIn);
        }
    }
}

// A line gives a command, nothing (blank or comment) or an error. Without a command, verb and rest
// are not compared, and kQuit there is a filler.
struct LineRow {
    const char* text;
    bool command;
    studio::ScriptVerb verb;
    std::string rest;
    std::string error;
};

TEST(StudioScriptTest, ParsesALine) {
    using enum studio::ScriptVerb;
    // In the open row the blanks around the argument are dropped and the one inside it stays, so a
    // file name may contain spaces.
    const LineRow rows[] = {
        {"", false, kQuit, "", ""},
        {"   # a comment", false, kQuit, "", ""},
        {"open  my file.cpp  ", true, kOpen, "my file.cpp", ""},
        {"select 1-20", true, kSelect, "1-20", ""},
        {"fire BuildFinish 2 3", true, kFire, "BuildFinish 2 3", ""},
        {"load", true, kLoad, "", ""},
        {"register /x/Quillmoss.so", true, kRegister, "/x/Quillmoss.so", ""},
        {"quit", true, kQuit, "", ""},
        {"open", false, kQuit, "", "open needs FILE"},
        {"unload now", false, kQuit, "", "unload takes no arguments"},
        {"frobnicate", false, kQuit, "", "unknown command 'frobnicate'"},
    };
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.text);
        const studio::ParsedLine parsed = studio::ParseScriptLine(row.text);
        EXPECT_EQ(parsed.error, row.error);
        // This stops the test on a mismatch. A blank line and a rejected line both lack a command
        // and differ only in the error compared above.
        ASSERT_EQ(parsed.line.has_value(), row.command);
        if (parsed.line) {
            EXPECT_EQ(parsed.line->verb, row.verb);
            EXPECT_EQ(parsed.line->rest, row.rest);
        }
    }
}

}  // namespace
}  // namespace studio_test
