#include "platform/Stack.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "tests/platform/DeepRecursion.h"

namespace platform {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

using platform_test::Descend;

TEST(RunWithStackTest, DeepRecursionFitsInALargeStack) {
    std::size_t reached = 0;
    RunWithStack(512 * kMiB, [&] { reached = Descend(200'000); });
    EXPECT_EQ(reached, 200'000u);
}

// A gigabyte is more than any caller's stack has left, so the body runs on a thread of
// its own and its exception has to be carried back to this one.
TEST(RunWithStackTest, ExceptionFromABodyOnItsOwnStackIsRethrown) {
    std::thread::id ranOn;
    try {
        RunWithStack(1024 * kMiB, [&] {
            ranOn = std::this_thread::get_id();
            throw std::runtime_error("deep");
        });
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("deep", error.what());
    }
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(RunWithStackTest, StackThatCannotBeHadIsRefusedAndTheBodyNotRun) {
    bool ran = false;
    try {
        RunWithStack(std::numeric_limits<std::size_t>::max(), [&] { ran = true; });
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find("out of memory: a stack of "), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace platform
