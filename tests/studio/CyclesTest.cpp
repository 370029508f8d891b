// A thousand connect, run, disconnect and unload cycles in one process: every cycle ends
// with nothing of the add-in alive (its module closes), no window or timer left, and the
// process does not grow.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "platform/user/Headless.h"
#include "tests/studio/StudioFixture.h"

namespace studio_test {
namespace {

constexpr int kCycles = 1000;
// Cycles before the size is first taken: the allocator's and the libraries' first use.
constexpr int kWarmUp = 50;
// What a thousand cycles may add: less than a hundred bytes a cycle.
constexpr long kGrowthBound = 100L * 1024;
// AddressSanitizer keeps freed memory aside for a while, so the process grows under it
// whatever the add-in does; LeakSanitizer's check at the end stands in for the size.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSizeTells = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSizeTells = false;
#else
constexpr bool kSizeTells = true;
#endif
#else
constexpr bool kSizeTells = true;
#endif

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

class CyclesTest : public CStudioTest {
protected:
    void SetUp() override {
        CStudioTest::SetUp();
        // No renderer: a thousand pictures would be the renderer's time, not the add-in's.
        m_path = getenv("PATH") != nullptr ? getenv("PATH") : "";
        setenv("PATH", m_root.c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", m_path.c_str(), 1);
        CStudioTest::TearDown();
    }

    std::string m_path;
};

TEST_F(CyclesTest, AThousandCyclesLeaveNothingAliveAndDoNotGrow) {
    StartStudio();
    const std::string example = std::string(QUILLMOSS_EXAMPLES) + "/nested.cpp";
    long before = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (cycle == kWarmUp) {
            before = ResidentBytes();
        }
        ASSERT_EQ(Studio().Load(""), "") << "cycle " << cycle;
        ASSERT_EQ(Studio().OpenFile(example), "");
        ASSERT_EQ(Studio().SelectAll(), "");
        ASSERT_EQ(Studio().Run("QuillmossCommand"), "");
        // An object of the add-in still alive would keep its module: Unload says so.
        ASSERT_EQ(Studio().Unload(), "") << "cycle " << cycle;
        ASSERT_EQ(platform::headless::LiveWindowCount(), 0u);
        ASSERT_EQ(platform::headless::LiveTimerCount(), 0u);
        ASSERT_EQ(Application().SinkCount(), 0u);
        TakeTold();
        TakeCalls();
    }
    const long growth = ResidentBytes() - before;
    if (kSizeTells) {
        EXPECT_LT(growth, kGrowthBound) << "grew by " << growth << " bytes";
    }
}

}  // namespace
}  // namespace studio_test
