/*
 * Checks the two renderings of a manual page, plain text and roff, and the option forms read out
 * of it. The tests share one sample page, built afresh for each, whose entries are chosen to meet
 * the layout and escaping rules. The renderings are mostly searched for fragments, so a failure
 * prints the whole output, and the order of the fragments is not checked.
 */
#include "manual/Page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A page with one of each kind of entry, and text that roff would read as requests.
manual::CPage SamplePage() {
    // Section returns something that Item, Paragraph and Verbatim can be chained on, and the
    // entries come out in the order of the calls.
    manual::CPage page;
    page.m_name = "tool";
    page.m_summary = "does one thing";
    page.m_synopsis = {
        "tool [--first-option VALUE] [--second-option VALUE] [--third-option VALUE] "
        "[--fourth] FILE",
        "tool --help"};
    page.Section("OPTIONS")
        .Item("-j, --jobs N", "Run N at once.")
        .Item("--help", "Print this text and exit.");
    page.Section("EXIT STATUS").Item("0", "success").Item("2", "usage error");
    page.Section("EXAMPLES")
        .Paragraph(".starts with a dot, holds a \\ and -x")
        .Verbatim("tool -j 2 'f.c'");
    return page;
}

TEST(ManualText, LaysOutItemsByTheLengthOfTheirTerm) {
    const std::string text = manual::FormatText(SamplePage());
    // The first 36 characters run through the NAME section and its blank line to the first four
    // letters of the next heading.
    EXPECT_EQ(text.substr(0, 36), "NAME\n    tool - does one thing\n\nSYNO");
    // A bracketed group is never split, and the lines go on under the first of them.
    EXPECT_NE(
        text.find("    tool [--first-option VALUE] [--second-option VALUE] [--third-option VALUE]\n"
                  "         [--fourth] FILE\n    tool --help\n"),
        std::string::npos)
        << text;
    // A long term stands on a line of its own, with its description below it, indented by eight.
    EXPECT_NE(text.find("OPTIONS\n    -j, --jobs N\n        Run N at once.\n\n    --help\n"),
              std::string::npos)
        << text;
    // A term of one character shares its line with the description, which starts in the same
    // column, eight.
    EXPECT_NE(text.find("EXIT STATUS\n    0   success\n    2   usage error\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\n    tool -j 2 'f.c'\n"), std::string::npos) << text;
}

TEST(ManualRoff, EscapesWhatRoffWouldReadAsRequestsOrHyphens) {
    // A leading dot would make a roff request, so `\&` goes before it; a backslash becomes `\e`
    // and a hyphen `\-`. The title is put in capitals.
    const std::string roff = manual::FormatRoff(SamplePage(), "1", "Tool 1.0");
    for (const char* expected : {
             ".TH TOOL 1 \"\" \"Tool 1.0\" \"User Commands\"\n.SH NAME\ntool \\- does one thing\n",
             ".SH SYNOPSIS\n.B tool\n[\\-\\-first\\-option VALUE]",
             "\n.br\n.B tool\n\\-\\-help\n",
             ".TP\n.B \\-j, \\-\\-jobs N\nRun N at once.\n",
             ".TP\n.B 0\nsuccess\n",
             ".PP\n\\&.starts with a dot, holds a \\e and \\-x\n",
             ".PP\n.RS\n.nf\ntool \\-j 2 'f.c'\n.fi\n.RE\n",
         }) {
        EXPECT_NE(roff.find(expected), std::string::npos) << expected << "\nin\n" << roff;
    }
}

TEST(ManualOptionForms, NamesEachFormWithItsValue) {
    const std::vector<manual::COptionForm> forms = manual::OptionForms(SamplePage());
    // "-j, --jobs N" gives two forms that share the value N, and "--help" gives one with an empty
    // value. The exit codes 0 and 2 are items too but give no form, nor do the options named in
    // the synopsis.
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[0].m_name, "-j");
    EXPECT_EQ(forms[0].m_value, "N");
    EXPECT_EQ(forms[1].m_name, "--jobs");
    EXPECT_EQ(forms[1].m_value, "N");
    EXPECT_EQ(forms[2].m_name, "--help");
    EXPECT_EQ(forms[2].m_value, "");
}

}  // namespace
