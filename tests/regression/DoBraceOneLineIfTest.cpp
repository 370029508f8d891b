// A `do {` whose body holds a one-line if makes the parser read the lines after the loop
// again, so the output grows with the square of the input. Such a text must still give
// a well-formed result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/Node.h"
#include "host/Commands.h"
#include "platform/Drives.h"
#include "platform/Shell.h"

namespace {

TEST(DoBraceOneLineIfReparsesLines, CompletesWithOneValue) {
    std::ifstream in(std::filesystem::path(QUILLMOSS_SOURCE) / "fuzz" / "findings" /
                         "do-brace-one-line-if-reparses-lines-minimised",
                     std::ios::binary);
    ASSERT_TRUE(in.is_open());
    std::stringstream text;
    text << in.rdbuf();
    // Its dumps run to tens of megabytes; only the run is under test.
    platform::MapDrive('C', "/nonexistent/quillmoss");
    platform::AllowShellExecute(false);
    int shown = 0;
    std::int32_t value = 0;
    const std::string source = text.str();
    RunAnalysis(source.data(), static_cast<std::int32_t>(source.size()), [&](std::int32_t v) {
        ++shown;
        value = v;
    });
    platform::AllowShellExecute(true);
    platform::ResetDrives();
    EXPECT_EQ(shown, 1);
    EXPECT_GT(value, 1);
    EXPECT_TRUE(GetNodeList()->empty());
    ReleaseNodeList();
}

}  // namespace
