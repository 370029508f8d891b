// The lifetime of objects: reference counts, FinalConstruct and FinalRelease, and the
// lock each living object holds on the module.
#include <gtest/gtest.h>

#include <cstddef>
#include <latch>
#include <thread>
#include <vector>

#include "platform/atl/ComObject.h"
#include "platform/atl/Module.h"
#include "platform/com/Com.h"
#include "tests/platform/atl/TestClasses.h"

namespace atl_test {
namespace {

class ComObjectTest : public ::testing::Test {
protected:
    // The event record is global, so a result or count set by one test would otherwise carry over
    // into the next.
    void SetUp() override { g_events = CEvents(); }
    // An object that a test failed to release still holds its module lock and shows up here.
    void TearDown() override { EXPECT_EQ(_Module.GetLockCount(), 0); }
};

TEST_F(ComObjectTest, LivesFromCreationToTheLastRelease) {
    CComObject<CThing>* object = nullptr;
    ASSERT_EQ(CComObject<CThing>::CreateInstance(&object), S_OK);
    // A new object has no owner yet, although FinalConstruct has run and the module is already
    // locked; the caller's first AddRef makes it an owner.
    EXPECT_EQ(object->Count(), 0);
    EXPECT_EQ(g_events.finalConstructs, 1);
    EXPECT_EQ(_Module.GetLockCount(), 1);

    EXPECT_EQ(object->AddRef(), 1U);
    EXPECT_EQ(object->AddRef(), 2U);
    EXPECT_EQ(object->Release(), 1U);
    EXPECT_EQ(g_events.destroyed, 0);
    // The object is gone after this call, so the checks below read only the global record and the
    // module.
    EXPECT_EQ(object->Release(), 0U);
    EXPECT_EQ(g_events.finalReleases, 1);
    EXPECT_EQ(g_events.destroyed, 1);
    EXPECT_EQ(_Module.GetLockCount(), 0);
}

TEST_F(ComObjectTest, EveryLivingObjectLocksTheModule) {
    std::vector<CComObject<CThing>*> objects(3);
    for (CComObject<CThing>*& object : objects) {
        ASSERT_EQ(CComObject<CThing>::CreateInstance(&object), S_OK);
        object->AddRef();
    }
    EXPECT_EQ(_Module.GetLockCount(), 3);
    // Released out of order on purpose: the lock count follows the number of living objects,
    // whichever goes first. TearDown checks that it ends at zero.
    objects[1]->Release();
    EXPECT_EQ(_Module.GetLockCount(), 2);
    objects[0]->Release();
    objects[2]->Release();
}

TEST_F(ComObjectTest, AFailedFinalConstructFailsTheCreationAndFreesTheObject) {
    g_events.finalConstructResult = E_OUTOFMEMORY;
    // A start value other than null proves that the failing call clears the pointer itself.
    auto* object = reinterpret_cast<CComObject<CThing>*>(0x1);
    EXPECT_EQ(CComObject<CThing>::CreateInstance(&object), E_OUTOFMEMORY);
    EXPECT_EQ(object, nullptr);
    // One construction and one destruction: the creation cleans up after itself, since the caller
    // gets no pointer to release.
    EXPECT_EQ(g_events.constructed, 1);
    EXPECT_EQ(g_events.destroyed, 1);
}

TEST_F(ComObjectTest, NullOutIsRefused) {
    EXPECT_EQ(CComObject<CThing>::CreateInstance(nullptr), E_POINTER);
    // The null pointer is refused before an object is built.
    EXPECT_EQ(g_events.constructed, 0);
}

TEST_F(ComObjectTest, CountsStayExactUnderManyThreads) {
    CComObject<CThing>* object = nullptr;
    ASSERT_EQ(CComObject<CThing>::CreateInstance(&object), S_OK);
    // This reference keeps the count from reaching zero while the threads run. It can rise to at
    // most 1 + 8 * 200000 = 1600001.
    object->AddRef();
    constexpr std::ptrdiff_t kThreads = 8;
    constexpr int kRounds = 200000;
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (std::ptrdiff_t i = 0; i < kThreads; ++i) {
        threads.emplace_back([object, &start] {
            // Holds the threads until all eight have arrived, so that their loops overlap.
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                object->AddRef();
            }
            for (int round = 0; round < kRounds; ++round) {
                object->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // A single lost update would leave another number here or destroy the object early.
    EXPECT_EQ(object->Count(), 1);
    EXPECT_EQ(g_events.destroyed, 0);
    object->Release();
    EXPECT_EQ(g_events.destroyed, 1);
}

// The module's own reference to a cached object does not keep the module loaded; every
// further one does.
TEST_F(ComObjectTest, ACachedObjectLocksTheModuleOnlyForOthersReferences) {
    CComObjectCached<CThing>* object = nullptr;
    ASSERT_EQ(AtlConstruct(&object), S_OK);
    // This first reference stands for the module's own, so it takes no lock.
    object->AddRef();
    EXPECT_EQ(_Module.GetLockCount(), 0);
    // Going from one reference to two takes the lock; a third adds none, and dropping back to one
    // gives it up.
    object->AddRef();
    EXPECT_EQ(_Module.GetLockCount(), 1);
    object->AddRef();
    EXPECT_EQ(_Module.GetLockCount(), 1);
    object->Release();
    EXPECT_EQ(_Module.GetLockCount(), 1);
    object->Release();
    EXPECT_EQ(_Module.GetLockCount(), 0);
    object->Release();
    EXPECT_EQ(g_events.destroyed, 1);
}

}  // namespace
}  // namespace atl_test
