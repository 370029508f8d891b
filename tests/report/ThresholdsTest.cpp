// The --threshold list, which functions pass it, and the globs of --exclude.
#include <gtest/gtest.h>

#include "report/SourceFiles.h"
#include "report/Thresholds.h"

namespace {

using report::Index;
using report::Metric;

struct ListCase {
    const char* list;
    const char* error;  // empty when the list is good
};

// Which message comes depends on how far an item gets: "ccm" has no '=', so the whole item is
// malformed; "ccm=" has one, so only its empty value is at fault; "cc=3" is well formed but names
// no known metric. The trailing comma of "ccm=1," opens a further, empty item, which is refused
// too.
const ListCase kLists[] = {
    {"ccm=10", ""},
    {"ccm=10,ccn=15,nloc=200,params=6,depth=5", ""},
    {"cc=3", "unknown metric 'cc' in --threshold: expected ccm, ccn, nloc, params or depth"},
    {"ccm", "malformed --threshold item 'ccm': expected METRIC=N, e.g. ccm=10"},
    {"ccm=", "malformed --threshold value '' for ccm: expected a whole number"},
    {"ccm=-1", "malformed --threshold value '-1' for ccm: expected a whole number"},
    {"ccm=1x", "malformed --threshold value '1x' for ccm: expected a whole number"},
    {"ccm=1,", "malformed --threshold item '': expected METRIC=N, e.g. ccm=10"},
};

TEST(ThresholdsTest, ParsesListsAndNamesWhatIsWrong) {
    for (const ListCase& row : kLists) {
        // Made anew for each row, so limits left by one list cannot affect the next.
        report::Thresholds thresholds;
        EXPECT_EQ(report::ParseThresholds(row.list, thresholds), row.error) << row.list;
    }
}

TEST(ThresholdsTest, MarksFiguresAboveTheirLimitUnlessIgnored) {
    report::Thresholds thresholds;
    ASSERT_EQ(report::ParseThresholds("ccm=10,nloc=5", thresholds), "");
    report::Figures figures{};
    figures[Index(Metric::kCcm)] = 10;  // at the limit: not past it
    // One above the limit of 5, so this metric's bit is set.
    figures[Index(Metric::kNloc)] = 6;
    figures[Index(Metric::kCcn)] = 99;  // no limit
    EXPECT_EQ(thresholds.Past(figures, 0), report::Bit(Metric::kNloc));
    figures[Index(Metric::kCcm)] = 11;
    EXPECT_EQ(thresholds.Past(figures, 0), report::Bit(Metric::kCcm) | report::Bit(Metric::kNloc));
    // The second argument masks out metrics: 11 > 10 and 6 > 5 are both past, and ignoring nloc
    // leaves ccm alone.
    EXPECT_EQ(thresholds.Past(figures, report::Bit(Metric::kNloc)), report::Bit(Metric::kCcm));
    EXPECT_TRUE(thresholds.Any());
    EXPECT_FALSE(report::Thresholds{}.Any());
}

struct GlobCase {
    const char* pattern;
    const char* text;
    bool matches;
};

// A star may stand for nothing and runs across '/', a question mark takes exactly one character,
// and the pattern has to cover the whole text, which is why "*.c" refuses main.cc.
const GlobCase kGlobs[] = {
    {"*.c", "main.c", true},
    {"*.c", "main.cc", false},
    {"test_*", "test_a.cpp", true},
    {"*/third_party/*", "src/third_party/x.c", true},
    {"a?c", "abc", true},
    {"a?c", "ac", false},
    {"[ab]x", "bx", true},
    {"[!ab]x", "bx", false},
    {"*", "", true},
    {"a*b*c", "aXbYbZc", true},
    {"a*b*c", "aXbYbZ", false},
};

TEST(GlobTest, MatchesStarsQuestionMarksAndBrackets) {
    for (const GlobCase& row : kGlobs) {
        EXPECT_EQ(report::MatchesGlob(row.pattern, row.text), row.matches)
            << row.pattern << " " << row.text;
    }
}

}  // namespace
