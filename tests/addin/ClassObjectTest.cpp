// The class object and the add-in object it creates, as a host reaches them through
// DllGetClassObject, and DllCanUnloadNow while they live.
#include <gtest/gtest.h>

#include <cstddef>
#include <latch>
#include <set>
#include <thread>
#include <vector>

#include "platform/com/Com.h"
#include "platform/ide/IDSAddIn.h"
#include "tests/addin/AddinFixture.h"

namespace addin_test {
namespace {

// A non-null value put in an out parameter before a call, so that finding null afterwards shows
// the call itself cleared it.
void* const kGarbage = reinterpret_cast<void*>(0x1);
constexpr CLSID kOtherClass = {
    0x5a9d3e21, 0x0b7c, 0x4f60, {0x8e, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};

struct CRequest {
    const char* name;
    const CLSID* clsid;
    const IID* iid;
    bool nullOut;
    HRESULT result;
};

// After the first two rows, each one changes a single thing in the valid request (the interface,
// the class or the out pointer), so its result has only that cause.
const CRequest kRequests[] = {
    {"the add-in's class factory", &CLSID_DSAddIn, &IID_IClassFactory, false, S_OK},
    {"its IUnknown", &CLSID_DSAddIn, &IID_IUnknown, false, S_OK},
    {"an interface the factory lacks", &CLSID_DSAddIn, &IID_IDSAddIn, false, E_NOINTERFACE},
    {"another class", &kOtherClass, &IID_IClassFactory, false, CLASS_E_CLASSNOTAVAILABLE},
    {"another class by the library's coclass", &CLSID_Commands, &IID_IClassFactory, false,
     CLASS_E_CLASSNOTAVAILABLE},
    {"a null out", &CLSID_DSAddIn, &IID_IClassFactory, true, E_POINTER},
};

using ClassObjectTest = AddinTest;

TEST_F(ClassObjectTest, DllGetClassObjectAnswersEachRequest) {
    for (const CRequest& request : kRequests) {
        SCOPED_TRACE(request.name);
        void* out = kGarbage;
        EXPECT_EQ(m_addin.DllGetClassObject(*request.clsid, *request.iid,
                                            request.nullOut ? nullptr : &out),
                  request.result);
        // A refusal must clear the pointer and not leave it as it was: for IID_IDSAddIn, out goes
        // in as 0x1 and must come back null with E_NOINTERFACE.
        if (!request.nullOut) {
            EXPECT_EQ(out != nullptr, SUCCEEDED(request.result));
        }
        if (!request.nullOut && out != nullptr) {
            static_cast<IUnknown*>(out)->Release();
        }
    }
    EXPECT_EQ(m_addin.DllCanUnloadNow(), S_OK);
}

TEST_F(ClassObjectTest, TheAddInObjectAnswersIUnknownAndIDSAddInOnly) {
    IClassFactory* factory = Factory();
    ASSERT_NE(factory, nullptr);
    void* addIn = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDSAddIn, &addIn), S_OK);
    auto* object = static_cast<IDSAddIn*>(addIn);

    const struct {
        const IID* iid;
        HRESULT result;
    } queries[] = {{&IID_IUnknown, S_OK},
                   {&IID_IDSAddIn, S_OK},
                   {&IID_IDispatch, E_NOINTERFACE},
                   {&IID_IClassFactory, E_NOINTERFACE},
                   {&IID_ICommands, E_NOINTERFACE}};
    for (const auto& query : queries) {
        void* out = kGarbage;
        EXPECT_EQ(object->QueryInterface(*query.iid, &out), query.result);
        EXPECT_EQ(out != nullptr, SUCCEEDED(query.result));
        if (out != nullptr) {
            // The two interfaces that are answered share one address, that of the IDSAddIn
            // pointer, which holds as long as IUnknown sits at the start of IDSAddIn.
            EXPECT_EQ(out, addIn);
            static_cast<IUnknown*>(out)->Release();
        }
    }
    object->Release();
    factory->Release();
}

TEST_F(ClassObjectTest, CreationWithAnOuterObjectIsRefused) {
    IClassFactory* factory = Factory();
    ASSERT_NE(factory, nullptr);
    void* out = kGarbage;
    // The factory serves as the outer object because any non-null IUnknown will do. IID_IUnknown
    // is asked for since COM allows no other interface in an aggregating creation, which leaves
    // the outer object as the one reason to refuse.
    EXPECT_EQ(factory->CreateInstance(factory, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    factory->Release();
    EXPECT_EQ(m_addin.DllCanUnloadNow(), S_OK);
}

// Until the add-in has a command to offer, it does not stay connected.
TEST_F(ClassObjectTest, TheConnectionIsDeclined) {
    IClassFactory* factory = Factory();
    ASSERT_NE(factory, nullptr);
    void* out = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDSAddIn, &out), S_OK);
    auto* addIn = static_cast<IDSAddIn*>(out);
    for (VARIANT_BOOL firstTime : {VARIANT_TRUE, VARIANT_FALSE}) {
        // Starts as true, so that the false expected below must have been written by OnConnection.
        // The call itself still returns S_OK: the decline travels only through this parameter.
        VARIANT_BOOL accepted = VARIANT_TRUE;
        EXPECT_EQ(addIn->OnConnection(nullptr, firstTime, 7, &accepted), S_OK);
        EXPECT_EQ(accepted, VARIANT_FALSE);
    }
    EXPECT_EQ(addIn->OnConnection(nullptr, VARIANT_TRUE, 7, nullptr), E_POINTER);
    EXPECT_EQ(addIn->OnDisconnection(VARIANT_TRUE), S_OK);
    addIn->Release();
    factory->Release();
}

TEST_F(ClassObjectTest, DllCanUnloadNowIsFalseWhileAnythingOfTheModuleIsHeld) {
    EXPECT_EQ(m_addin.DllCanUnloadNow(), S_OK);
    IClassFactory* factory = Factory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(m_addin.DllCanUnloadNow(), S_FALSE);

    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDSAddIn, &first), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &second), S_OK);
    // Let go before the objects, so that the S_FALSE answers that follow come from the two objects
    // alone: two left, one left, then none and S_OK.
    factory->Release();
    EXPECT_EQ(m_addin.DllCanUnloadNow(), S_FALSE);
    static_cast<IUnknown*>(first)->Release();
    EXPECT_EQ(m_addin.DllCanUnloadNow(), S_FALSE);
    static_cast<IUnknown*>(second)->Release();
    EXPECT_EQ(m_addin.DllCanUnloadNow(), S_OK);

    factory = Factory();
    ASSERT_NE(factory, nullptr);
    // The lock must outlast the factory pointer that set it: with the factory released and no
    // object alive, the lock alone keeps the answer at S_FALSE. A newly fetched factory can undo
    // it.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    EXPECT_EQ(m_addin.DllCanUnloadNow(), S_FALSE);
    factory = Factory();
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory->Release();
    EXPECT_EQ(m_addin.DllCanUnloadNow(), S_OK);
}

// Each round loads the module afresh, so that all requests of a round are first ones.
TEST(ClassObject, ConcurrentFirstRequestsGetOneClassObject) {
    CTempRegistry registry;
    constexpr int kRounds = 20;
    constexpr std::size_t kThreads = 8;
    for (int round = 0; round < kRounds; ++round) {
        CAddinModule addin;
        ASSERT_TRUE(addin.Loaded()) << platform::LastLoadError();
        std::vector<void*> got(kThreads, nullptr);
        // Holds each thread until all eight have arrived, so that their calls overlap. The results
        // vector already has its full size and each thread writes only its own slot, so the slots
        // need no lock.
        std::latch start(static_cast<std::ptrdiff_t>(kThreads));
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < got.size(); ++i) {
            threads.emplace_back([&addin, &got, &start, i] {
                start.arrive_and_wait();
                addin.DllGetClassObject(CLSID_DSAddIn, IID_IClassFactory, &got[i]);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        // Eight equal pointers shrink to a set of one. A single failed call would leave its
        // nullptr beside the others and make it two; if all fail, the set holds only nullptr,
        // which the check after the size catches.
        const std::set<void*> distinct(got.begin(), got.end());
        ASSERT_EQ(distinct.size(), 1U) << "round " << round;
        ASSERT_NE(*distinct.begin(), nullptr);
        // One pointer, but eight references: each request took its own, and each must be given
        // back before the module can report S_OK.
        for (void* factory : got) {
            static_cast<IClassFactory*>(factory)->Release();
        }
        EXPECT_EQ(addin.DllCanUnloadNow(), S_OK);
    }
}

}  // namespace
}  // namespace addin_test
