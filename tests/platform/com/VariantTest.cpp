// VARIANT: what clearing frees and what copying takes.
#include <gtest/gtest.h>

#include "platform/com/Com.h"
#include "tests/platform/com/ComTestSupport.h"

namespace com_test {
namespace {

TEST(VariantTest, ClearReleasesTheReferenceAndLeavesEmpty) {
    CCounted object;
    VARIANT held;
    VariantInit(&held);
    held.vt = VT_DISPATCH;
    held.pdispVal = &object;
    // This second reference is the one the variant owns; VariantClear gives it back and the count
    // falls from 2 to 1.
    object.AddRef();
    ASSERT_EQ(object.References(), 2u);
    EXPECT_EQ(VariantClear(&held), S_OK);
    EXPECT_EQ(object.References(), 1u);
    EXPECT_EQ(held.vt, VT_EMPTY);
    // A reference by pointer belongs to whoever it points into.
    IDispatch* pointer = &object;
    // With VT_BYREF the variant only points at someone else's pointer, so clearing it must not
    // release the object.
    held.vt = VT_DISPATCH | VT_BYREF;
    held.ppdispVal = &pointer;
    EXPECT_EQ(VariantClear(&held), S_OK);
    EXPECT_EQ(object.References(), 1u);
}

TEST(VariantTest, CopyTakesItsOwnStringAndReference) {
    CCounted object;
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_UNKNOWN;
    // Stored without AddRef: source only borrows the object, so the count of 2 after the copy is
    // the copy's own reference. Source must not be cleared while it holds this.
    source.punkVal = &object;
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_EQ(object.References(), 2u);
    // Copying over a variant clears what it held first.
    source.vt = VT_BSTR;
    // The null in the middle catches a copy that stops at the first terminator: it would keep 1
    // character instead of 3.
    source.bstrVal = SysAllocStringLen(u"a\0b", 3);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_EQ(object.References(), 1u);
    ASSERT_EQ(copy.vt, VT_BSTR);
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(std::u16string(copy.bstrVal, SysStringLen(copy.bstrVal)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(VariantClear(&source), S_OK);
}

TEST(VariantTest, UnknownTypesAreRefusedAndLeftAlone) {
    VARIANT strange;
    VariantInit(&strange);
    strange.vt = 0x7F;
    // A marker that shows the refused clear left the value untouched.
    strange.lVal = 42;
    EXPECT_EQ(VariantClear(&strange), DISP_E_BADVARTYPE);
    EXPECT_EQ(strange.lVal, 42);
    VARIANT copy;
    VariantInit(&copy);
    EXPECT_EQ(VariantCopy(&copy, &strange), DISP_E_BADVARTYPE);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace com_test
