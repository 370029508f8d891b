// The add-in's reports of the IDE's failed calls: a debug build tells each one, with the
// file, the line, the code and the words of the IDE's error information, and the command
// goes on as if the call had succeeded; a release build tells nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/studio/StudioFixture.h"

namespace studio_test {
namespace {

class HostCallTest : public CStudioTest {
protected:
    void SetUp() override {
        CStudioTest::SetUp();
        m_reports = m_root / "reports.txt";
        setenv("QUILLMOSS_HOST_CALL_REPORTS", m_reports.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QUILLMOSS_HOST_CALL_REPORTS");
        CStudioTest::TearDown();
    }

    std::string Reports() const {
        std::ifstream file(m_reports);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path m_reports;
};

TEST_F(HostCallTest, AFailedModelessSwitchIsReportedAndTheCommandGoesOn) {
    StartStudio();
    ASSERT_EQ(Studio().Load(""), "");
    Application().m_faults.failEnableModeless = true;
    TakeTold();
    ASSERT_EQ(Studio().Run("QuillmossCommand"), "");
    // The command went its whole way: the error dialog, as no document is open.
    const std::vector<std::string> told = TakeTold();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].substr(0, 28), "dialog \"Quillmoss : Error\": ");
    EXPECT_EQ(told[1], "ran QuillmossCommand: S_OK");

    const std::string reports = Reports();
    if (QUILLMOSS_ADDIN_REPORTS == 0) {
        EXPECT_EQ(reports, "");
        return;
    }
    const std::string report =
        "): Object call returned 80004005\n\nThe IDE's modeless windows cannot be switched\n";
    std::size_t first = reports.find(report);
    ASSERT_NE(first, std::string::npos) << reports;
    EXPECT_NE(reports.find(report, first + report.size()), std::string::npos) << reports;
    EXPECT_EQ(reports.substr(0, reports.find('(')).ends_with("addin/Commands.cpp"), true)
        << reports;
}

}  // namespace
}  // namespace studio_test
