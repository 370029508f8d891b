// The thread's error information: set once, taken once, per thread.
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/Com.h"
#include "tests/platform/com/ComTestSupport.h"

namespace com_test {
namespace {

// Exercises the per-thread error slot that SetErrorInfo fills and GetErrorInfo empties. MakeError
// builds an error object through ICreateErrorInfo and hands back its IErrorInfo side with one
// reference, which the caller must release. Each test gives such an object to the slot, drops its
// own reference when done with it, then reads the slot back. A successful read hands over a
// reference and leaves the slot empty, so reads must be counted as carefully as releases.
IErrorInfo* MakeError(const char16_t* description) {
    ICreateErrorInfo* created = nullptr;
    EXPECT_EQ(CreateErrorInfo(&created), S_OK);
    std::u16string text = description;
    created->SetDescription(text.data());
    created->SetSource(text.data());
    IErrorInfo* info = nullptr;
    EXPECT_EQ(created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
    created->Release();
    return info;
}

TEST(ErrorInfoTest, TakenOnceThenGone) {
    IErrorInfo* made = MakeError(u"the registry file is damaged");
    ASSERT_EQ(SetErrorInfo(0, made), S_OK);
    made->Release();

    IErrorInfo* taken = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
    ASSERT_NE(taken, nullptr);
    CBstr description;
    EXPECT_EQ(taken->GetDescription(description.Out()), S_OK);
    EXPECT_EQ(description.Narrow(), "the registry file is damaged");
    taken->Release();

    // A pointer that is not null goes in, so the null check below proves that an empty slot
    // overwrites the output.
    IErrorInfo* again = reinterpret_cast<IErrorInfo*>(1);
    EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE);
    EXPECT_EQ(again, nullptr);
}

TEST(ErrorInfoTest, EachThreadHasItsOwn) {
    IErrorInfo* made = MakeError(u"main thread");
    SetErrorInfo(0, made);
    made->Release();
    HRESULT other = S_OK;
    // The join comes before the check, so `other` is written by then, and the second thread's
    // error has been set and dropped before this thread reads its own.
    std::thread([&other] {
        IErrorInfo* info = nullptr;
        other = GetErrorInfo(0, &info);
        // Left set when the thread ends: the thread's slot gives its reference up.
        IErrorInfo* left = MakeError(u"other thread");
        SetErrorInfo(0, left);
        left->Release();
    }).join();
    EXPECT_EQ(other, S_FALSE);
    IErrorInfo* mine = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &mine), S_OK);
    CBstr description;
    mine->GetDescription(description.Out());
    EXPECT_EQ(description.Narrow(), "main thread");
    mine->Release();
}

TEST(ErrorInfoTest, SettingNullClearsAndQueriesAnswerBothSides) {
    IErrorInfo* made = MakeError(u"x");
    SetErrorInfo(0, made);
    SetErrorInfo(0, nullptr);
    IErrorInfo* none = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);
    ICreateErrorInfo* creator = nullptr;
    // Clearing the slot gave up only the slot's reference; `made` is still held here, so it can be
    // queried.
    EXPECT_EQ(made->QueryInterface(IID_ICreateErrorInfo, reinterpret_cast<void**>(&creator)), S_OK);
    void* other = nullptr;
    EXPECT_EQ(made->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    creator->Release();
    made->Release();
}

}  // namespace
}  // namespace com_test
