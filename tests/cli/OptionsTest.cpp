// The command line of quillmoss: what each form of it means, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Options.h"
#include "cli/ReportOptions.h"

namespace {

// Feeds argument lists to the two option parsers and checks the resulting options or the error
// text, without starting the command. Parse passes the words after the program name to
// ParseOptions, and two tables drive it: one of lines that must be accepted, one of lines that
// must be refused. Further tests hold the usage text against the option table and check the
// options whose value is optional or absent. The last test does the same for the report's own
// parser, which takes --report as its first word.
cli::ParseResult Parse(const std::vector<const char*>& arguments) {
    return cli::ParseOptions(arguments);
}

// The fields after `arguments` are the values expected once the words are parsed.
struct GoodCase {
    const char* name;
    std::vector<const char*> arguments;
    std::string outDirectory;
    // Without a value the row expects that no range was given, which is different from a range
    // over the whole text.
    std::optional<cli::LineRange> lines;
    std::uint32_t waitSeconds;
    std::string input;
    bool help;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GoodCase& test, std::ostream* stream) {
    *stream << test.name;
}

class GoodCommandLine : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, MeansWhatItSays) {
    const GoodCase& expected = GetParam();
    const cli::ParseResult result = Parse(expected.arguments);
    // Stops at a refused line, whose options would say nothing about the row.
    ASSERT_EQ(result.error, "");
    const cli::Options& options = result.options;
    EXPECT_EQ(options.outDirectory, expected.outDirectory);
    // Checked before the ends are compared, so the optional is not read when it holds nothing.
    ASSERT_EQ(options.lines.has_value(), expected.lines.has_value());
    if (expected.lines) {
        EXPECT_EQ(options.lines->first, expected.lines->first);
        EXPECT_EQ(options.lines->last, expected.lines->last);
    }
    EXPECT_EQ(options.waitSeconds, expected.waitSeconds);
    EXPECT_EQ(options.input, expected.input);
    EXPECT_EQ(options.help, expected.help);
}

// Taken from the parser's own constant, so the rows stay right when the default wait changes.
constexpr std::uint32_t kDefault = cli::kDefaultWaitSeconds;

// Options may come before or after FILE, and values in the next word or after "=". When an option
// is repeated the last one counts: --wait 5 --wait 7 gives 7. After "--" even "--wait" is a file
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodCommandLine,
    ::testing::Values(
        GoodCase{"Nothing", {}, "", std::nullopt, kDefault, "-", false},
        GoodCase{"File", {"f.c"}, "", std::nullopt, kDefault, "f.c", false},
        GoodCase{"Dash", {"-"}, "", std::nullopt, kDefault, "-", false},
        GoodCase{"All",
                 {"--out", "d", "--lines", "5-20", "--wait", "300", "f.c"},
                 "d",
                 cli::LineRange{5, 20},
                 300,
                 "f.c",
                 false},
        GoodCase{"EqualsForm",
                 {"--out=d", "--lines=1-1", "--wait=0"},
                 "d",
                 cli::LineRange{1, 1},
                 0,
                 "-",
                 false},
        GoodCase{"FileBeforeOptions", {"f.c", "--wait", "5"}, "", std::nullopt, 5, "f.c", false},
        GoodCase{"LaterValueWins", {"--wait", "5", "--wait", "7"}, "", std::nullopt, 7, "-", false},
        // The range is taken as written; whether it is sensible is checked against the text.
        GoodCase{
            "ReversedRange", {"--lines", "9-3"}, "", cli::LineRange{9, 3}, kDefault, "-", false},
        GoodCase{
            "DashDashEndsOptions", {"--", "--wait"}, "", std::nullopt, kDefault, "--wait", false},
        GoodCase{"Help", {"--help"}, "", std::nullopt, kDefault, "-", true},
        GoodCase{"ShortHelp", {"-h", "f.c"}, "", std::nullopt, kDefault, "f.c", true}),
    [](const ::testing::TestParamInfo<GoodCase>& param) { return std::string(param.param.name); });

struct BadCase {
    const char* name;
    std::vector<const char*> arguments;
    // A part is enough, so the wording around it can change without touching the table.
    const char* errorPart;
};

void PrintTo(const BadCase& test, std::ostream* stream) {
    *stream << test.name;
}

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

// Checks the reason and its form: the message must fit on a single line.
TEST_P(BadCommandLine, IsRefusedWithItsReason) {
    const cli::ParseResult result = Parse(GetParam().arguments);
    EXPECT_NE(result.error.find(GetParam().errorPart), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line";
}

// The limits are tried from just outside: 4294967296 is one more than 32 bits can hold, and the
// twenty nines exceed even 64 bits. The value "-5-7" begins with a dash but is still taken as the
// value of --lines, so the complaint is about its form and not about an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadCase{"UnknownLong", {"--colour"}, "unknown option '--colour'"},
        BadCase{"UnknownShort", {"-x", "f.c"}, "unknown option '-x'"},
        BadCase{"UnknownWithValue", {"--depth=3"}, "unknown option '--depth'"},
        BadCase{"MissingOut", {"--out"}, "'--out' needs a value (DIR)"},
        BadCase{"EmptyOut", {"--out="}, "--out needs a directory"},
        BadCase{"MissingLines", {"f.c", "--lines"}, "'--lines' needs a value"},
        BadCase{"MissingWait", {"--wait"}, "'--wait' needs a value (SECONDS)"},
        BadCase{"TwoFiles", {"a.c", "b.c"}, "only one FILE"},
        BadCase{"FileAndDash", {"a.c", "-"}, "only one FILE"},
        BadCase{"HelpWithValue", {"--help=yes"}, "takes no value"},
        BadCase{"LinesOneNumber", {"--lines", "5"}, "malformed --lines '5'"},
        BadCase{"LinesOpenEnd", {"--lines", "5-"}, "malformed --lines"},
        BadCase{"LinesNegative", {"--lines", "-5-7"}, "malformed --lines"},
        BadCase{"LinesSpaces", {"--lines", "5 - 7"}, "malformed --lines"},
        BadCase{"LinesThreeParts", {"--lines", "1-2-3"}, "malformed --lines"},
        BadCase{"LinesTooBig", {"--lines", "1-99999999999999999999"}, "malformed --lines"},
        BadCase{"WaitWord", {"--wait", "long"}, "malformed --wait 'long'"},
        BadCase{"WaitNegative", {"--wait", "-1"}, "malformed --wait"},
        BadCase{"WaitFraction", {"--wait", "1.5"}, "malformed --wait"},
        BadCase{"WaitEmpty", {"--wait="}, "malformed --wait"},
        BadCase{"WaitTooBig", {"--wait", "4294967296"}, "malformed --wait"},
        BadCase{"DialogWithValue", {"--dialog=yes"}, "takes no value"},
        BadCase{"MissingDialogPng", {"--dialog-png"}, "'--dialog-png' needs a value (FILE)"},
        BadCase{"EmptyDialogPng", {"--dialog-png="}, "--dialog-png needs a file"}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

// The usage text is made from the table, so every option shows up in it, once per form.
TEST(Usage, ListsEveryOptionOfTheTableAndEverySection) {
    // The added newline lets the first heading, NAME, be found at the start of a line like the
    // others.
    const std::string usage = "\n" + cli::FormatUsage();
    for (const cli::OptionEntry& option : cli::OptionTable()) {
        EXPECT_NE(usage.find(std::string(option.name)), std::string::npos) << option.name;
        // Looks for the first 20 characters at most; a shorter description is looked for whole.
        EXPECT_NE(usage.find(std::string(option.description.substr(0, 20))), std::string::npos)
            << option.name;
        // Options without a short form have nothing more to find; the others must show it followed
        // by a comma, as in "-h, ".
        if (!option.shortName.empty()) {
            EXPECT_NE(usage.find(std::string(option.shortName) + ", "), std::string::npos);
        }
    }
    // Carries the place of the last heading, so the sections must come in the order listed.
    std::size_t previous = 0;
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS", "EXAMPLES"}) {
        // The newline in front keeps a word in the middle of a line from passing for a heading.
        const std::size_t at = usage.find(std::string("\n") + section);
        EXPECT_NE(at, std::string::npos) << section;
        EXPECT_GE(at, previous) << section << " out of order";
        previous = at;
    }
}

TEST(Usage, FitsEightyColumns) {
    const std::string usage = cli::FormatUsage();
    std::size_t begin = 0;
    while (begin < usage.size()) {
        const std::size_t end = usage.find('\n', begin);
        // The length leaves out the newline and counts bytes, so a character of several bytes
        // would count more than once.
        EXPECT_LE(end - begin, 80u) << usage.substr(begin, end - begin);
        // Steps over the newline to the start of the next line.
        begin = end + 1;
    }
}

}  // namespace

namespace {

TEST(OptionsTest, NoPictureTakesNoValue) {
    // The option leaves the word after it alone, so f.c is still the input.
    EXPECT_TRUE(Parse({"--no-picture", "f.c"}).options.noPicture);
    EXPECT_FALSE(Parse({"f.c"}).options.noPicture);
    // The "=" form is refused rather than ignored, even for a value like yes.
    EXPECT_NE(Parse({"--no-picture=yes"}).error.find("takes no value"), std::string::npos);
}

// The value may be left out, so it is taken only in the "=" form: a FILE after it stays
// the FILE.
TEST(OptionsTest, LabelledTakesPngOnlyAfterAnEqualsSign) {
    struct Case {
        std::vector<const char*> arguments;
        bool labelled;
        bool png;
        const char* input;
        const char* error;
    };
    // In the fourth row "png" stands as a word of its own, so it becomes the input and no PNG is
    // asked for. With "=gif" the value does belong to the option and is refused.
    const Case cases[] = {
        {{"f.c"}, false, false, "f.c", ""},
        {{"--labelled", "f.c"}, true, false, "f.c", ""},
        {{"--labelled=png", "f.c"}, true, true, "f.c", ""},
        {{"--labelled", "png"}, true, false, "png", ""},
        {{"--labelled=gif"}, false, false, "-", "malformed --labelled 'gif'"},
    };
    for (const Case& test : cases) {
        const cli::ParseResult result = Parse(test.arguments);
        // For a row that expects no error this finds an empty part and passes with any message;
        // the next check is the one that catches an unexpected error.
        EXPECT_NE(result.error.find(test.error), std::string::npos) << result.error;
        EXPECT_EQ(result.error.empty(), std::string(test.error).empty()) << result.error;
        // The options are compared for accepted lines only, so the last three values of the
        // refused row are not looked at.
        if (result.error.empty()) {
            EXPECT_EQ(result.options.labelled, test.labelled) << test.arguments.front();
            EXPECT_EQ(result.options.labelledPng, test.png) << test.arguments.front();
            EXPECT_EQ(result.options.input, test.input) << test.arguments.front();
        }
    }
    // The brackets tell the user that the value can be left out.
    EXPECT_NE(cli::FormatUsage().find("--labelled[=png]"), std::string::npos);
}

TEST(OptionsTest, DialogOptionsAskForTheDialogAndItsPicture) {
    // Without the options the dialog stays off and no picture file is named.
    const cli::Options neither = Parse({"f.c"}).options;
    EXPECT_FALSE(neither.dialog);
    EXPECT_EQ(neither.dialogPng, "");
    // --dialog takes no value while --dialog-png takes the next word, so d.png goes to the picture
    // and f.c is left as the input.
    const cli::Options both = Parse({"--dialog", "--dialog-png", "d.png", "f.c"}).options;
    EXPECT_TRUE(both.dialog);
    EXPECT_EQ(both.dialogPng, "d.png");
    EXPECT_EQ(both.input, "f.c");
}

}  // namespace

// The report's table is read by the same rules, and its short options may carry their
// value in the same word.
TEST(ReportOptionsTest, ReadsItsTableByTheSameRules) {
    // `jobs` and `paths` matter in the rows that are accepted; the refused rows only fill them in.
    struct Case {
        std::vector<const char*> arguments;
        std::size_t jobs;
        std::vector<std::string> paths;
        const char* error;
    };
    // "-j8" and "-j 2" both set the number of jobs, and "--" turns the following "-b" into a path.
    // --report itself is in every row, and alone it is refused because a report needs a path.
    const Case cases[] = {
        {{"--report", "-j8", "src"}, 8, {"src"}, ""},
        {{"--report", "--jobs=3", "a", "--", "-b"}, 3, {"a", "-b"}, ""},
        {{"--report", "-j", "2", "a"}, 2, {"a"}, ""},
        {{"--report", "-j"}, 0, {}, "option '-j' needs a value (N)"},
        {{"--report", "--warnings-only=1", "a"}, 0, {}, "option '--warnings-only' takes no value"},
        {{"--report", "--bogus", "a"}, 0, {}, "unknown report option '--bogus'"},
        {{"--report"}, 0, {}, "--report needs at least one file or folder (PATH)"},
    };
    for (const Case& test : cases) {
        const cli::ReportParseResult result = cli::ParseReportOptions(test.arguments);
        // Names the row in a failure by its second word, or by --report in the row that has no
        // second word.
        SCOPED_TRACE(test.arguments.size() > 1 ? test.arguments[1] : "--report");
        // The whole message is compared here, not a part of it, so a change of wording in the
        // parser has to be made in this table too.
        EXPECT_EQ(result.error, test.error);
        if (result.error.empty()) {
            EXPECT_EQ(result.options.jobs, test.jobs);
            EXPECT_EQ(result.options.paths, test.paths);
        }
    }
}
