// CComPtr, CComQIPtr and CComBSTR: who holds which reference, which string.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/atl/ComBSTR.h"
#include "platform/atl/ComObject.h"
#include "platform/atl/ComPtr.h"
#include "platform/com/Com.h"
#include "tests/platform/atl/TestClasses.h"

namespace atl_test {
namespace {

using CFooPtr = CComPtr<IFoo>;

// A CThing with one reference of the test's own, so that counts can be read at any time.
class SmartPointerTest : public ::testing::Test {
protected:
    // The counters go back to zero before the objects are made, since the CThing constructor
    // already adds to them. CreateInstance returns an object with a count of zero, so the AddRef
    // that follows gives the fixture its own reference. Without it, the first smart pointer to let
    // go would destroy the object.
    void SetUp() override {
        g_events = CEvents();
        ASSERT_EQ(CComObject<CThing>::CreateInstance(&m_object), S_OK);
        m_object->AddRef();
        ASSERT_EQ(CComObject<CThing>::CreateInstance(&m_other), S_OK);
        m_other->AddRef();
    }
    void TearDown() override {
        // Both counts must be back to the fixture's single reference, so a pointer that leaks or
        // over-releases in a test shows here. They are read before Release, which destroys the
        // objects. The module lock count comes last because each living object holds a lock.
        EXPECT_EQ(m_object->Count(), 1);
        EXPECT_EQ(m_other->Count(), 1);
        m_object->Release();
        m_other->Release();
        EXPECT_EQ(_Module.GetLockCount(), 0);
    }

    // The conversion to IFoo* names one base branch. CThing reaches IUnknown through both IFoo and
    // IBar, so a direct conversion to IUnknown* would be ambiguous.
    IFoo* Foo() { return m_object; }
    IFoo* OtherFoo() { return m_other; }

    CComObject<CThing>* m_object = nullptr;
    CComObject<CThing>* m_other = nullptr;
};

TEST_F(SmartPointerTest, CopiesAddAReferenceAndMovesHandItOver) {
    {
        CFooPtr first(Foo());
        EXPECT_EQ(m_object->Count(), 2);
        CFooPtr copy(first);
        EXPECT_EQ(m_object->Count(), 3);
        // A move transfers the reference, so the count stays at 3: the fixture, first and moved.
        CFooPtr moved(std::move(copy));
        EXPECT_EQ(m_object->Count(), 3);
        EXPECT_EQ(copy.p, nullptr);  // NOLINT(bugprone-use-after-move): the moved-from state
        EXPECT_EQ(moved.p, Foo());
        CFooPtr assigned;
        assigned = first;
        EXPECT_EQ(m_object->Count(), 4);
        // The target drops the reference it held and takes over the one in moved, without adding
        // any: 4 - 1 = 3, for the fixture, first and assigned.
        assigned = std::move(moved);
        EXPECT_EQ(m_object->Count(), 3);
    }
    // The inner block has ended the lives of the pointers, which leaves the fixture's reference.
    EXPECT_EQ(m_object->Count(), 1);
}

TEST_F(SmartPointerTest, AssigningAnotherPointerReleasesTheOldOne) {
    CFooPtr pointer(Foo());
    pointer = OtherFoo();
    EXPECT_EQ(m_object->Count(), 1);
    EXPECT_EQ(m_other->Count(), 2);
    // Through the alias this is a self-assignment. Adds and releases must balance, so the count
    // stays at 2: the fixture and pointer.
    CFooPtr& self = pointer;
    pointer = self;
    EXPECT_EQ(m_other->Count(), 2);
    // The cast types the null as IFoo*, so this goes through assignment from an interface pointer.
    // The old reference is dropped and nothing is added.
    pointer = static_cast<IFoo*>(nullptr);
    EXPECT_EQ(m_other->Count(), 1);
    EXPECT_TRUE(!pointer);
}

TEST_F(SmartPointerTest, AttachDetachAndCopyTo) {
    m_object->AddRef();  // the reference that Attach takes over
    CFooPtr pointer;
    // Attach adds no reference: the count of 2 is the fixture's one plus the AddRef above.
    pointer.Attach(Foo());
    EXPECT_EQ(m_object->Count(), 2);

    IFoo* copied = nullptr;
    // CopyTo adds a reference for the receiver, which has to release it. A null destination gives
    // E_POINTER and leaves the count alone.
    EXPECT_EQ(pointer.CopyTo(&copied), S_OK);
    EXPECT_EQ(copied, Foo());
    EXPECT_EQ(m_object->Count(), 3);
    copied->Release();
    EXPECT_EQ(pointer.CopyTo(nullptr), E_POINTER);

    // Detach empties the pointer without releasing, so the count stays at 2 and the test must
    // release the result itself. Otherwise TearDown would find 2.
    IFoo* detached = pointer.Detach();
    EXPECT_EQ(pointer.p, nullptr);
    EXPECT_EQ(m_object->Count(), 2);
    detached->Release();
}

TEST_F(SmartPointerTest, AnOutParameterFillsAnEmptyPointer) {
    CFooPtr pointer;
    // The address operator exposes the raw pointer inside, and QueryInterface stores an already
    // counted reference there. The smart pointer must be empty beforehand and must not add a
    // second reference.
    ASSERT_EQ(m_object->QueryInterface(IID_IFoo, reinterpret_cast<void**>(&pointer)), S_OK);
    EXPECT_EQ(pointer.p, Foo());
    EXPECT_EQ(pointer->Foo(), 1);
    EXPECT_EQ(m_object->Count(), 2);
    pointer.Release();
    EXPECT_EQ(m_object->Count(), 1);
}

TEST_F(SmartPointerTest, QIPointerQueriesAndStaysEmptyWhenRefused) {
    {
        // Construction asks the object for IBar through QueryInterface, so the IFoo* passed in
        // need not be an IBar*. The reference gained that way is the one the pointer holds.
        CComQIPtr<IBar, &IID_IBar> bar(Foo());
        ASSERT_NE(bar.p, nullptr);
        EXPECT_EQ(bar->Bar(), 2);
        EXPECT_EQ(m_object->Count(), 2);
        // Assignment queries the new object and releases the old one, so one count falls as the
        // other rises.
        bar = OtherFoo();
        EXPECT_EQ(m_object->Count(), 1);
        EXPECT_EQ(m_other->Count(), 2);

        // The interface map of CThing lists IFoo and IBar, so the query for IDispatch fails and
        // the pointer stays null.
        CComQIPtr<IDispatch, &IID_IDispatch> refused(Foo());
        EXPECT_EQ(refused.p, nullptr);
        CComQIPtr<IBar, &IID_IBar> fromNull(nullptr);
        EXPECT_EQ(fromNull.p, nullptr);
    }
    EXPECT_EQ(m_other->Count(), 1);
}

TEST(ComBSTR, KeepsEveryCharacterThroughCopiesAndMoves) {
    const char16_t text[] = u"a\0b\u00e9";
    // The explicit length carries the text past its embedded NUL. Reading up to the first NUL
    // would keep just the "a".
    CComBSTR original(text, 4);
    EXPECT_EQ(original.Length(), 4U);
    CComBSTR copy(original);
    EXPECT_NE(copy.m_str, original.m_str);
    EXPECT_EQ(std::u16string(copy.m_str, copy.Length()), std::u16string(text, 4));

    CComBSTR moved(std::move(copy));
    EXPECT_EQ(copy.m_str, nullptr);  // NOLINT(bugprone-use-after-move): the moved-from state
    EXPECT_EQ(moved.Length(), 4U);

    CComBSTR assigned;
    assigned = original;
    EXPECT_EQ(std::u16string(assigned.m_str, assigned.Length()), std::u16string(text, 4));
}

TEST(ComBSTR, NarrowTextGoesThroughTheAnsiCodePage) {
    // Six bytes become four characters, as each of the last two takes two bytes in UTF-8.
    CComBSTR text(std::string_view("gr\xc3\xbc\xc3\x9f"));
    EXPECT_EQ(std::u16string(text.m_str, text.Length()), u"gr\u00fc\u00df");
    CComBSTR empty(std::string_view(""));
    EXPECT_EQ(empty.Length(), 0U);
    CComBSTR null;
    EXPECT_TRUE(!null);
    EXPECT_EQ(null.Length(), 0U);
    // Copying a null string gives null rather than an allocated empty string.
    EXPECT_EQ(null.Copy(), nullptr);
}

TEST(ComBSTR, AttachDetachAndOutParameters) {
    CComBSTR text(std::string_view("first"));
    BSTR detached = text.Detach();
    EXPECT_EQ(text.m_str, nullptr);
    // Attach takes the same buffer back without copying it. Between Detach and here the test owns
    // the string.
    text.Attach(detached);
    EXPECT_EQ(text.m_str, detached);
    // The out-parameter form frees the string held; the leak checker sees it otherwise.
    BSTR* out = &text;
    // The slot is null before the new string is written to it, and the wrapper owns whatever is
    // put there.
    EXPECT_EQ(*out, nullptr);
    *out = SysAllocString(u"second");
    EXPECT_EQ(text.Length(), 6U);
}

}  // namespace
}  // namespace atl_test
