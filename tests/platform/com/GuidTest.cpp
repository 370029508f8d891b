// GUIDs in their registry form, and HRESULTs that wrap system errors.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"

namespace com_test {
namespace {

// Checks the text form of GUIDs in both directions, and the mapping of system error numbers to
// HRESULTs. The tests are tables: each row is run under SCOPED_TRACE, so a failure names its row.
// GUIDs pass through the narrow platform helpers and the wide COM calls, which must agree on the
// same text and refuse the same malformed text.
struct CGuidRow {
    const char* m_text;
    GUID m_guid;
};

TEST(GuidTest, StandardIdentifiersWriteAndReadBack) {
    const CGuidRow rows[] = {
        {"{00000000-0000-0000-C000-000000000046}", IID_IUnknown},
        {"{00020400-0000-0000-C000-000000000046}", IID_IDispatch},
        {"{00000001-0000-0000-C000-000000000046}", IID_IClassFactory},
        {"{B196B284-BAB4-101A-B69C-00AA00341D07}", IID_IConnectionPointContainer},
        {"{B196B286-BAB4-101A-B69C-00AA00341D07}", IID_IConnectionPoint},
        {"{1CF2B120-547D-101B-8E65-08002B2BD119}", IID_IErrorInfo},
        {"{00020401-0000-0000-C000-000000000046}", IID_ITypeInfo},
        {"{00020402-0000-0000-C000-000000000046}", IID_ITypeLib},
        {"{00000000-0000-0000-0000-000000000000}", GUID_NULL},
    };
    for (const CGuidRow& row : rows) {
        SCOPED_TRACE(row.m_text);
        EXPECT_EQ(platform::GuidToString(row.m_guid), row.m_text);
        // The braced form has 38 characters and the terminator makes 39, which is also the count
        // StringFromGUID2 returns.
        WCHAR buffer[39];
        ASSERT_EQ(StringFromGUID2(row.m_guid, buffer, 39), 39);
        // The row's text is plain ASCII, so widening it character by character gives the expected
        // UTF-16.
        EXPECT_EQ(std::u16string(buffer), std::u16string(row.m_text, row.m_text + 38));
        CLSID parsed{};
        ASSERT_EQ(CLSIDFromString(buffer, &parsed), S_OK);
        EXPECT_TRUE(IsEqualGUID(parsed, row.m_guid));
    }
}

TEST(GuidTest, ReadingTakesEitherCaseAndRefusesOtherText) {
    // The last two groups of the text fill the eight bytes in written order: B69C gives 0xB6,
    // 0x9C.
    const GUID mixed = {
        0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    EXPECT_EQ(platform::GuidFromString("{b196b284-bab4-101a-B69C-00aa00341d07}"), mixed);
    const char* refused[] = {
        "B196B284-BAB4-101A-B69C-00AA00341D07",     // no braces
        "{B196B284-BAB4-101A-B69C-00AA00341D0}",    // a digit short
        "{B196B284-BAB4-101A-B69C-00AA00341D077}",  // a digit more
        "{B196B284_BAB4-101A-B69C-00AA00341D07}",   // wrong separator
        "{B196B284-BAB4-101A-B69C-00AA00341DG7}",   // not hexadecimal
        "",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(platform::GuidFromString(text).has_value());
        const std::u16string wide(text, text + std::char_traits<char>::length(text));
        CLSID parsed{};
        // The wide call reports as CO_E_CLASSSTRING what the narrow helper reports as an empty
        // optional.
        EXPECT_EQ(CLSIDFromString(wide.c_str(), &parsed), CO_E_CLASSSTRING);
    }
    EXPECT_EQ(CLSIDFromString(nullptr, nullptr), E_POINTER);
    // One short of 39: the text would fit but its terminator would not, so the result is 0.
    WCHAR small[38];
    EXPECT_EQ(StringFromGUID2(IID_IUnknown, small, 38), 0);
}

TEST(GuidTest, SystemErrorsWrapIntoFacilityWin32) {
    struct CRow {
        DWORD m_error;
        HRESULT m_wrapped;
    };
    // Zero stays S_OK; other numbers keep their low 16 bits under 0x80070000. So 5 becomes
    // 0x80070005, and 0x12345 loses its leading 1 to become 0x80072345.
    const CRow rows[] = {
        {0, S_OK},
        {5, E_ACCESSDENIED},
        {14, E_OUTOFMEMORY},
        {87, E_INVALIDARG},
        {2, static_cast<HRESULT>(0x80070002)},
        {0x12345, static_cast<HRESULT>(0x80072345)},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_error);
        EXPECT_EQ(HRESULT_FROM_WIN32(row.m_error), row.m_wrapped);
        // System errors are held both as DWORD and as LONG, as registry calls return them, and
        // both must wrap alike.
        EXPECT_EQ(HRESULT_FROM_WIN32(static_cast<LONG>(row.m_error)), row.m_wrapped);
    }
    EXPECT_EQ(HRESULT_FACILITY(E_ACCESSDENIED), FACILITY_WIN32);
    EXPECT_EQ(HRESULT_CODE(E_ACCESSDENIED), 5u);
    EXPECT_TRUE(FAILED(TYPE_E_CANTLOADLIBRARY));
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

}  // namespace
}  // namespace com_test
