// QueryInterface answered from a COM map.
#include <gtest/gtest.h>

#include "platform/atl/ComObject.h"
#include "platform/com/Com.h"
#include "tests/platform/atl/TestClasses.h"

namespace atl_test {
namespace {

// A non-null start value shows whether a failing call really writes null to its out parameter.
void* const kGarbage = reinterpret_cast<void*>(0x1);

// The expected pointer is computed by a function because it depends on the object made for each
// case.
struct CQueryCase {
    const char* name;
    const IID* iid;
    HRESULT result;
    // The pointer expected, from the object; null when the query fails.
    void* (*expected)(CComObject<CThing>* object);
};

// IFoo and IBar are separate bases with addresses of their own inside the object, so each row
// casts to the base whose pointer the map should give.
const CQueryCase kThingQueries[] = {
    {"IUnknown is the first entry's pointer", &IID_IUnknown, S_OK,
     [](CComObject<CThing>* object) -> void* { return static_cast<IFoo*>(object); }},
    {"first entry", &IID_IFoo, S_OK,
     [](CComObject<CThing>* object) -> void* { return static_cast<IFoo*>(object); }},
    {"second entry", &IID_IBar, S_OK,
     [](CComObject<CThing>* object) -> void* { return static_cast<IBar*>(object); }},
    {"an interface the map does not list", &IID_IDispatch, E_NOINTERFACE,
     [](CComObject<CThing>*) -> void* { return nullptr; }},
    {"the class factory's", &IID_IClassFactory, E_NOINTERFACE,
     [](CComObject<CThing>*) -> void* { return nullptr; }},
};

TEST(ComMap, AnswersEachInterfaceWithItsPointerAndOneReference) {
    for (const CQueryCase& query : kThingQueries) {
        SCOPED_TRACE(query.name);
        CComObject<CThing>* object = nullptr;
        ASSERT_EQ(CComObject<CThing>::CreateInstance(&object), S_OK);
        // Creation leaves the count at zero. Without this reference, releasing the query's result
        // would destroy the object before its count is read or it is released below.
        object->AddRef();
        void* out = kGarbage;
        EXPECT_EQ(object->QueryInterface(*query.iid, &out), query.result);
        EXPECT_EQ(out, query.expected(object));
        // The test's own reference plus one from a successful query makes 2; a failed query must
        // leave the count at 1.
        EXPECT_EQ(object->Count(), SUCCEEDED(query.result) ? 2 : 1);
        if (out != nullptr) {
            // COM interfaces begin with IUnknown's slots, so the pointer can be released without
            // knowing which interface it is.
            static_cast<IUnknown*>(out)->Release();
        }
        object->Release();
    }
}

TEST(ComMap, NullOutIsRefused) {
    CComObject<CThing>* object = nullptr;
    ASSERT_EQ(CComObject<CThing>::CreateInstance(&object), S_OK);
    object->AddRef();
    // The refusal must also leave the count alone, as the next check shows.
    EXPECT_EQ(object->QueryInterface(IID_IFoo, nullptr), E_POINTER);
    EXPECT_EQ(object->Count(), 1);
    object->Release();
}

TEST(ComMap, IdentityIsTheSameThroughEveryInterface) {
    CComObject<CThing>* object = nullptr;
    ASSERT_EQ(CComObject<CThing>::CreateInstance(&object), S_OK);
    object->AddRef();
    void* throughFoo = nullptr;
    void* throughBar = nullptr;
    // COM tells objects apart by their IUnknown pointer, so asking through either base has to give
    // the same address.
    ASSERT_EQ(static_cast<IFoo*>(object)->QueryInterface(IID_IUnknown, &throughFoo), S_OK);
    ASSERT_EQ(static_cast<IBar*>(object)->QueryInterface(IID_IUnknown, &throughBar), S_OK);
    EXPECT_EQ(throughFoo, throughBar);
    EXPECT_EQ(throughFoo, object->GetUnknown());
    static_cast<IUnknown*>(throughFoo)->Release();
    static_cast<IUnknown*>(throughBar)->Release();
    object->Release();
}

TEST(ComMap, AnInterfaceOnTwoBranchesIsReachedThroughTheOneNamed) {
    CComObject<CDualThing>* object = nullptr;
    ASSERT_EQ(CComObject<CDualThing>::CreateInstance(&object), S_OK);
    object->AddRef();
    void* out = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDispatch, &out), S_OK);
    // The object holds IDispatch twice, once under each dual interface. The cast goes through a
    // branch because a direct one would be ambiguous, and the map has to pick IBarDual's.
    EXPECT_EQ(out, static_cast<IDispatch*>(static_cast<IBarDual*>(object)));
    EXPECT_NE(out, static_cast<IDispatch*>(static_cast<IFooDual*>(object)));
    static_cast<IUnknown*>(out)->Release();
    object->Release();
}

}  // namespace
}  // namespace atl_test
