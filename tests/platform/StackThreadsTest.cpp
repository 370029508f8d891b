#include "platform/StackThreads.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/platform/DeepRecursion.h"

namespace platform {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

using platform_test::Descend;

std::size_t OwnStackSize() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return 0;
    }
    void* lowest = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

// Far deeper than the C library's default stack of 8 MiB allows.
TEST(StackThreadsTest, EachThreadRunsOnTheStackAskedFor) {
    std::size_t sizes[2] = {};
    std::size_t reached[2] = {};
    {
        CStackThreads threads(512 * kMiB, 2);
        ASSERT_TRUE(threads.HasStacks());
        for (std::size_t& size : sizes) {
            const std::size_t index = static_cast<std::size_t>(&size - sizes);
            ASSERT_TRUE(threads.Start([&size, &reached, index] {
                size = OwnStackSize();
                reached[index] = Descend(200'000);
            }));
        }
    }
    for (std::size_t index = 0; index < 2; ++index) {
        EXPECT_GE(sizes[index], 512 * kMiB);
        EXPECT_EQ(reached[index], 200'000u);
    }
}

// A group takes the mapping a group before it left when it is large enough, where that
// group's guard pages lay inside what are now its stacks: each stack holds a recursion
// across the places where the guards were.
TEST(StackThreadsTest, AGroupAfterAnotherHasWholeStacks) {
    { CStackThreads many(2 * kMiB, 32); }
    for (const std::size_t threads : {std::size_t{1}, std::size_t{3}}) {
        std::atomic<std::size_t> reached{0};
        {
            CStackThreads few(16 * kMiB, threads);
            ASSERT_TRUE(few.HasStacks());
            for (std::size_t thread = 0; thread < threads; ++thread) {
                // 6 to 12 MiB deep, across two or more of the first group's guard pages.
                ASSERT_TRUE(few.Start([&] { reached += Descend(20'000); }));
            }
        }
        EXPECT_EQ(reached.load(), threads * 20'000) << threads;
    }
}

// The group is left while its first thread has yet to start the others: they are joined
// all the same.
TEST(StackThreadsTest, ThreadsStartedByAThreadAreJoinedToo) {
    std::atomic<int> ran{0};
    {
        CStackThreads threads(4 * kMiB, 8);
        ASSERT_TRUE(threads.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (int more = 0; more < 3; ++more) {
                threads.Start([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    ++ran;
                });
            }
            ++ran;
        }));
    }
    EXPECT_EQ(ran.load(), 4);
}

// Threads beyond the stacks mapped, and those of a group without any, get the C
// library's own.
TEST(StackThreadsTest, ThreadsBeyondTheStacksStillRun) {
    for (const std::size_t bytes : {std::size_t{0}, 4 * kMiB}) {
        std::atomic<int> ran{0};
        {
            CStackThreads threads(bytes, 2);
            EXPECT_EQ(threads.HasStacks(), bytes != 0);
            for (int thread = 0; thread < 5; ++thread) {
                ASSERT_TRUE(threads.Start([&] { ++ran; }));
            }
        }
        EXPECT_EQ(ran.load(), 5) << bytes;
    }
}

}  // namespace
}  // namespace platform
