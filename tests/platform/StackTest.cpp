#include "platform/Stack.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

#include "tests/platform/DeepRecursion.h"

namespace platform {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

using platform_test::Descend;

std::uintptr_t Distance(std::uintptr_t a, std::uintptr_t b) {
    return a > b ? a - b : b - a;
}

TEST(RunWithStackTest, DeepRecursionFitsInALargeStack) {
    std::size_t reached = 0;
    RunWithStack(512 * kMiB, [&] { reached = Descend(200'000); });
    EXPECT_EQ(reached, 200'000u);
}

// The tests run on the main thread, whose stack has a megabyte to spare.
TEST(RunWithStackTest, BodyThatTheStackHoldsRunsWhereItIsCalled) {
    const char callerFrame = 0;
    std::uintptr_t bodyFrame = 0;
    RunWithStack(kMiB, [&] {
        const char frame = 0;
        bodyFrame = reinterpret_cast<std::uintptr_t>(&frame);
    });
    EXPECT_LT(Distance(bodyFrame, reinterpret_cast<std::uintptr_t>(&callerFrame)), kMiB);
}

// A gigabyte is more than any caller's stack has left, so the body runs on a stack of its
// own and its exception has to be carried back to the caller's.
TEST(RunWithStackTest, ExceptionFromABodyOnItsOwnStackIsRethrown) {
    const char callerFrame = 0;
    std::uintptr_t bodyFrame = 0;
    try {
        RunWithStack(1024 * kMiB, [&] {
            const char frame = 0;
            bodyFrame = reinterpret_cast<std::uintptr_t>(&frame);
            throw std::runtime_error("deep");
        });
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("deep", error.what());
    }
    EXPECT_GT(Distance(bodyFrame, reinterpret_cast<std::uintptr_t>(&callerFrame)), 64 * kMiB)
        << "the body ran on the caller's stack";
}

// Once on a stack of its own, a body that asks for less than is left of it runs there; one
// that asks for more gets a stack of its own again, and its depth fits.
TEST(RunWithStackTest, BodiesWithinABodyOnItsOwnStackMeasureThatStack) {
    std::uintptr_t outer = 0;
    std::uintptr_t inner = 0;
    std::size_t reached = 0;
    RunWithStack(512 * kMiB, [&] {
        const char outerFrame = 0;
        outer = reinterpret_cast<std::uintptr_t>(&outerFrame);
        RunWithStack(32 * kMiB, [&] {
            const char innerFrame = 0;
            inner = reinterpret_cast<std::uintptr_t>(&innerFrame);
        });
        RunWithStack(1024 * kMiB, [&] { reached = Descend(1'000'000); });
    });
    EXPECT_LT(Distance(outer, inner), kMiB) << "the small body did not run where it was called";
    EXPECT_EQ(reached, 1'000'000u);
}

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The second walk runs over the pages that the first touched: a mapping of its own would
// take a fault for each of them again.
TEST(WalkStackTest, WalksOneAfterAnotherShareTheStackMapped) {
    CWalkStack stack(1024 * kMiB);
    std::size_t reached = 0;
    const long beforeFirst = PageFaults();
    stack.Run([&] { reached = Descend(40'000); });
    const long first = PageFaults() - beforeFirst;
    const long beforeSecond = PageFaults();
    stack.Run([&] { reached += Descend(40'000); });
    const long second = PageFaults() - beforeSecond;
    EXPECT_EQ(reached, 80'000u);
    EXPECT_GT(first, 1000) << "the first walk touched fewer pages than it descended through";
    // A thread started on the stack (sanitizer builds) takes faults of its own.
    EXPECT_LT(second, first / 4) << "faults of the first walk: " << first;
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
