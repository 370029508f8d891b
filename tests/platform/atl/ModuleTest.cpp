// The module object: its object map, the class objects it makes and caches, the class
// factory they are, and the functions run when it terminates.
#include <gtest/gtest.h>

#include <cstddef>
#include <latch>
#include <set>
#include <thread>
#include <vector>

#include "platform/atl/ClassFactory.h"
#include "platform/atl/Module.h"
#include "platform/atl/ObjectMap.h"
#include "platform/com/Com.h"
#include "tests/platform/atl/TestClasses.h"

namespace atl_test {
namespace {

// Ties the class identifier to the class. CLSID_Other is left out on purpose, for the requests
// that must find nothing.
BEGIN_OBJECT_MAP(g_objectMap)
OBJECT_ENTRY(CLSID_Thing, CThing)
END_OBJECT_MAP()

void* const kGarbage = reinterpret_cast<void*>(0x1);

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before Init, because Init runs the start-up hook that counts in this record.
        g_events = CEvents();
        _Module.Init(g_objectMap, nullptr);
    }
    void TearDown() override {
        // Drops the class object that the module caches; after that no lock may be left.
        _Module.Term();
        EXPECT_EQ(_Module.GetLockCount(), 0);
    }

    // The caller owns the reference returned and has to release it. EXPECT_EQ is used because
    // ASSERT_EQ cannot leave a function that returns a value.
    IClassFactory* Factory() {
        void* out = nullptr;
        EXPECT_EQ(_Module.GetClassObject(CLSID_Thing, IID_IClassFactory, &out), S_OK);
        return static_cast<IClassFactory*>(out);
    }
};

TEST_F(ModuleTest, InitAndTermCallEachClassStartUpHook) {
    EXPECT_EQ(g_events.starts, 1);
    EXPECT_EQ(g_events.stops, 0);
    _Module.Term();
    EXPECT_EQ(g_events.stops, 1);
    // Leaves the module as SetUp did, so that TearDown terminates an initialized one.
    _Module.Init(g_objectMap, nullptr);
}

struct CClassObjectCase {
    const char* name;
    const CLSID* clsid;
    const IID* iid;
    bool nullOut;
    HRESULT result;
};

// The last row settles the order of the checks: with both a null out and an unknown class, the
// null pointer is what gets reported.
const CClassObjectCase kClassObjectCases[] = {
    {"the class factory of a class in the map", &CLSID_Thing, &IID_IClassFactory, false, S_OK},
    {"its IUnknown", &CLSID_Thing, &IID_IUnknown, false, S_OK},
    {"an interface the factory lacks", &CLSID_Thing, &IID_IFoo, false, E_NOINTERFACE},
    {"a class the map does not hold", &CLSID_Other, &IID_IClassFactory, false,
     CLASS_E_CLASSNOTAVAILABLE},
    {"a null out", &CLSID_Thing, &IID_IClassFactory, true, E_POINTER},
    {"a null out for another class", &CLSID_Other, &IID_IClassFactory, true, E_POINTER},
};

TEST_F(ModuleTest, GetClassObjectAnswersEachRequest) {
    for (const CClassObjectCase& request : kClassObjectCases) {
        SCOPED_TRACE(request.name);
        void* out = kGarbage;
        EXPECT_EQ(
            _Module.GetClassObject(*request.clsid, *request.iid, request.nullOut ? nullptr : &out),
            request.result);
        if (request.nullOut) {
            // The local pointer was not passed to the call and still holds the garbage value,
            // which must not be released.
            continue;
        }
        // A failing request has to replace the garbage with null, and a successful one must give a
        // pointer.
        EXPECT_EQ(out != nullptr, SUCCEEDED(request.result));
        if (out != nullptr) {
            static_cast<IUnknown*>(out)->Release();
        }
    }
}

TEST_F(ModuleTest, TheClassObjectIsMadeOnceAndLocksTheModuleWhileSomeoneHoldsIt) {
    IClassFactory* first = Factory();
    EXPECT_EQ(_Module.GetLockCount(), 1);
    IClassFactory* second = Factory();
    EXPECT_EQ(first, second);
    second->Release();
    first->Release();
    EXPECT_EQ(_Module.GetLockCount(), 0);
    IClassFactory* again = Factory();
    // The same address after both callers let go: the module kept the object in its cache, without
    // counting that as a lock.
    EXPECT_EQ(again, first);
    again->Release();
}

TEST_F(ModuleTest, ConcurrentFirstRequestsGetOneClassObject) {
    constexpr int kRounds = 50;
    constexpr std::size_t kThreads = 8;
    for (int round = 0; round < kRounds; ++round) {
        // Each thread writes only its own element, and the vector does not grow meanwhile, so no
        // lock is needed.
        std::vector<void*> got(kThreads, nullptr);
        std::latch start(static_cast<std::ptrdiff_t>(kThreads));
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < got.size(); ++i) {
            threads.emplace_back([&got, &start, i] {
                start.arrive_and_wait();
                _Module.GetClassObject(CLSID_Thing, IID_IClassFactory, &got[i]);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        // Equal pointers collapse into one, so a size of 1 means that all eight threads got the
        // same answer. The next check rules out that this answer was null.
        std::set<void*> distinct(got.begin(), got.end());
        ASSERT_EQ(distinct.size(), 1U) << "round " << round;
        ASSERT_NE(*distinct.begin(), nullptr);
        // Each of the eight requests took its own reference.
        for (void* factory : got) {
            static_cast<IClassFactory*>(factory)->Release();
        }
        // A fresh start, so that the next round's requests are first requests again.
        _Module.Term();
        _Module.Init(g_objectMap, nullptr);
    }
}

TEST_F(ModuleTest, TheFactoryCreatesInstancesAndRefusesAggregation) {
    IClassFactory* factory = Factory();
    void* out = kGarbage;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IBar, &out), S_OK);
    EXPECT_EQ(static_cast<IBar*>(out)->Bar(), 2);
    // One lock for the factory held here and one for the new object.
    EXPECT_EQ(_Module.GetLockCount(), 2);
    static_cast<IBar*>(out)->Release();

    out = kGarbage;
    IUnknown* outer = factory;  // any object stands for an aggregating one
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    // Still 1, from the first creation: aggregation is refused before an object is built.
    EXPECT_EQ(g_events.constructed, 1);

    out = kGarbage;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // Here the object is built first and then lacks the interface, so it is destroyed again.
    // Together with the IBar object released above, that makes two of each.
    EXPECT_EQ(g_events.constructed, 2);
    EXPECT_EQ(g_events.destroyed, 2);

    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IFoo, nullptr), E_POINTER);
    EXPECT_EQ(_Module.GetLockCount(), 1);
    factory->Release();
}

TEST_F(ModuleTest, LockServerHoldsTheModule) {
    IClassFactory* factory = Factory();
    // The module's cache keeps the factory alive, so the calls below remain valid, and the lock
    // count now shows LockServer's locks alone.
    factory->Release();
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(_Module.GetLockCount(), 2);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(_Module.GetLockCount(), 0);
}

// The function passed to AddTermFunc cannot capture anything, so it records its calls in a global.
std::vector<int> g_terminated;
// The module keeps pointers to these elements until it terminates, so they must live at least that
// long.
int g_data[] = {1, 2, 3};

TEST_F(ModuleTest, TermRunsTheAddedFunctionsLastFirstAndOnce) {
    g_terminated.clear();
    for (int& data : g_data) {
        ASSERT_EQ(
            _Module.AddTermFunc(
                [](void* value) { g_terminated.push_back(*static_cast<int*>(value)); }, &data),
            S_OK);
    }
    _Module.Term();
    // Added in the order 1, 2, 3 and run in reverse, so that what was set up last is undone first.
    EXPECT_EQ(g_terminated, (std::vector<int>{3, 2, 1}));
    _Module.Term();
    // The first Term emptied the list, so the second adds nothing and the size stays 3.
    EXPECT_EQ(g_terminated.size(), 3U);
    _Module.Init(g_objectMap, nullptr);
}

}  // namespace
}  // namespace atl_test
