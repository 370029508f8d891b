// Dispatch calls answered from a type library: the arguments of DISPPARAMS reach the
// method in its slot, in order and of the right kinds, and the errors name what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SampleGuids.h"
#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"
#include "tests/platform/com/ComTestSupport.h"
#include "tests/platform/com/SampleObject.h"

namespace com_test {
namespace {

// Drives IDispatch-style calls on a CSample whose answers come from the type information in
// Sample.tlb. Small helpers build the VARIANT arguments, Call turns a name into a DISPID and packs
// DISPPARAMS, and the sample's Invoke goes through the library to the C++ method, which records
// itself. Tests then compare the returned code with the recorded text, so a refused call must also
// leave no record. Argument lists that Call cannot build are passed straight to m_more.
VARIANT I4(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT I2(SHORT value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}

VARIANT Bool(VARIANT_BOOL value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value;
    return v;
}

// Stores the pointer without AddRef. The tests do not clear their arguments, so the object's count
// is not touched here.
VARIANT Dispatch(IDispatch* value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = value;
    return v;
}

// Borrows the string: the VARIANT must not be cleared, and the BSTR has to outlive the call.
VARIANT Text(BSTR value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = value;
    return v;
}

// Carries the variable's address, so a method with a pointer parameter can write back to it, while
// one that takes a plain LONG gets the current value.
VARIANT RefI4(LONG* value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4 | VT_BYREF;
    v.plVal = value;
    return v;
}

// Loads the sample library for each test and takes from it the description of ISampleMore, which
// both the samples and the direct Invoke calls use.
class InvokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Load(DataFile("Sample.tlb"), &m_library), S_OK);
        m_more = TypeOf(m_library, IID_ISampleMore);
        ASSERT_NE(m_more, nullptr);
    }
    // The null checks matter because a failed assertion in SetUp leaves later members unset, and
    // TearDown still runs.
    void TearDown() override {
        if (m_more != nullptr) {
            m_more->Release();
        }
        if (m_library != nullptr) {
            m_library->Release();
        }
    }

    // Calls `name` on `object` with `arguments` in the order of the parameters (they go
    // into DISPPARAMS last first, as a caller passes them).
    static HRESULT Call(IDispatch* object, const char* name, WORD flags,
                        std::vector<VARIANT> arguments, VARIANT* result = nullptr,
                        EXCEPINFO* exception = nullptr, UINT* argumentError = nullptr) {
        const std::u16string wide = platform::WideFromNarrow(name);
        // LPOLESTR points to writable characters, so the name is passed from a copy that can be
        // modified.
        std::u16string copy = wide;
        LPOLESTR names[] = {copy.data()};
        DISPID id = DISPID_UNKNOWN;
        const HRESULT named = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        // An unknown name ends here, before Invoke, so the caller sees the lookup's own code.
        if (FAILED(named)) {
            return named;
        }
        // Count(3,4) is given as {3, 4} and travels as rgvarg = {4, 3}. The vector is a copy, so
        // the rows of a table keep their order.
        std::reverse(arguments.begin(), arguments.end());
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
        // A property put has to mark its value with the DISPID_PROPERTYPUT name. `put` is declared
        // outside this block because params keeps its address until Invoke returns.
        if ((flags & DISPATCH_PROPERTYPUT) != 0) {
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        return object->Invoke(id, IID_NULL, 0, flags, &params, result, exception, argumentError);
    }

    ITypeLib* m_library = nullptr;
    ITypeInfo* m_more = nullptr;
};

// One call and its outcome: the arguments in parameter order, the code expected back, and the text
// the sample should have recorded, empty when the method must not be reached.
struct CCallRow {
    const char* m_what;
    const char* m_name;
    WORD m_flags;
    std::vector<VARIANT> m_arguments;
    HRESULT m_expected;
    std::string m_calls;
};

TEST_F(InvokeTest, ArgumentsReachTheMethodInTheirSlot) {
    CCounted document;
    CCounted otherDocument;
    LONG referenced = 9;
    // The rows hold bare pointers to this string and to the objects above, so these are declared
    // first and outlive the table.
    CBstr word("h\xC3\xA9llo");
    const CCallRow rows[] = {
        {"no arguments", "Nothing", DISPATCH_METHOD, {}, S_OK, "Nothing()"},
        {"integers in their order", "Count", DISPATCH_METHOD, {I4(3), I4(4)}, S_OK, "Count(3,4)"},
        {"short widened, negative kept",
         "Count",
         DISPATCH_METHOD,
         {I2(-2), I4(70000)},
         S_OK,
         "Count(-2,70000)"},
        {"integer by reference",
         "Count",
         DISPATCH_METHOD,
         {RefI4(&referenced), I4(1)},
         S_OK,
         "Count(9,1)"},
        {"truth value", "Flag", DISPATCH_METHOD, {Bool(VARIANT_TRUE)}, S_OK, "Flag(-1)"},
        {"string", "Text", DISPATCH_METHOD, {Text(word.Get())}, S_OK, "Text(h\xC3\xA9llo)"},
        {"object", "Document", DISPATCH_METHOD, {Dispatch(&document)}, S_OK, "Document(expected)"},
        {"property put", "Value", DISPATCH_PROPERTYPUT, {I4(5)}, S_OK, "put_Value(5)"},
        {"inherited member of the derived interface",
         "Later",
         DISPATCH_METHOD,
         {I2(12)},
         S_OK,
         "Later(12)"},
        {"method or property get, as script callers ask",
         "Nothing",
         DISPATCH_METHOD | DISPATCH_PROPERTYGET,
         {},
         S_OK,
         "Nothing()"},
        {"one argument too few", "Count", DISPATCH_METHOD, {I4(1)}, DISP_E_BADPARAMCOUNT, ""},
        {"one argument too many", "Nothing", DISPATCH_METHOD, {I4(1)}, DISP_E_BADPARAMCOUNT, ""},
        {"object where none is taken",
         "Nothing",
         DISPATCH_METHOD,
         {Dispatch(&otherDocument)},
         DISP_E_BADPARAMCOUNT,
         ""},
        {"string for an integer",
         "Count",
         DISPATCH_METHOD,
         {Text(word.Get()), I4(1)},
         DISP_E_TYPEMISMATCH,
         ""},
        {"integer for a truth value", "Flag", DISPATCH_METHOD, {I4(1)}, DISP_E_TYPEMISMATCH, ""},
        {"integer for an object", "Document", DISPATCH_METHOD, {I4(1)}, DISP_E_TYPEMISMATCH, ""},
        {"method called as a property put",
         "Nothing",
         DISPATCH_PROPERTYPUT,
         {I4(1)},
         DISP_E_MEMBERNOTFOUND,
         ""},
        {"unknown name", "Nowhere", DISPATCH_METHOD, {}, DISP_E_UNKNOWNNAME, ""},
    };
    for (const CCallRow& row : rows) {
        SCOPED_TRACE(row.m_what);
        // A fresh sample for each row, since the record only grows and would otherwise carry
        // earlier calls along.
        CSample sample(m_more);
        sample.ExpectDocument(&document);
        EXPECT_EQ(Call(&sample, row.m_name, row.m_flags, row.m_arguments), row.m_expected);
        EXPECT_EQ(sample.Calls(), row.m_calls);
    }
    // The object was passed by a successful call; a count back at one shows that the dispatch path
    // kept no reference.
    EXPECT_EQ(document.References(), 1u);
}

TEST_F(InvokeTest, MismatchNamesTheArgumentsPlace) {
    CSample sample(m_more);
    CBstr word("x");
    UINT argumentError = 99;
    // Count's first parameter is the last entry of rgvarg.
    EXPECT_EQ(Call(&sample, "Count", DISPATCH_METHOD, {Text(word.Get()), I4(1)}, nullptr, nullptr,
                   &argumentError),
              DISP_E_TYPEMISMATCH);
    // The place counts in rgvarg, not in parameters: {"x", 1} is reversed to {1, "x"}, so the
    // wrong argument sits at 1. In the second call it sits at 0.
    EXPECT_EQ(argumentError, 1u);
    EXPECT_EQ(Call(&sample, "Count", DISPATCH_METHOD, {I4(1), Text(word.Get())}, nullptr, nullptr,
                   &argumentError),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argumentError, 0u);
}

TEST_F(InvokeTest, RetvalsComeBackAsTheResult) {
    CSample sample(m_more);
    // The put stores 41 in the sample, and the get below must bring the same number back through
    // its pointer parameter.
    ASSERT_EQ(Call(&sample, "Value", DISPATCH_PROPERTYPUT, {I4(41)}), S_OK);
    VARIANT result = I4(0);
    ASSERT_EQ(Call(&sample, "Value", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 41);
    ASSERT_EQ(Call(&sample, "Name", DISPATCH_METHOD, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(platform::NarrowFromBstr(result.bstrVal), "sample");
    // The returned string belongs to the caller; it is freed here because the next assignment
    // overwrites the VARIANT without clearing it.
    VariantClear(&result);
    // Without a result VARIANT the string is freed (ASan would see a leak).
    EXPECT_EQ(Call(&sample, "Name", DISPATCH_METHOD, {}), S_OK);
    // A method without a retval leaves the result empty.
    result = I4(7);
    EXPECT_EQ(Call(&sample, "Nothing", DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_EMPTY);

    // Swap multiplies what its pointer refers to by ten, so 50 here proves that the caller's
    // variable was passed and not a copy.
    LONG value = 5;
    EXPECT_EQ(Call(&sample, "Swap", DISPATCH_METHOD, {RefI4(&value)}), S_OK);
    EXPECT_EQ(value, 50);
}

TEST_F(InvokeTest, MethodFailureBecomesAnExceptionWithItsDescription) {
    CSample sample(m_more);
    EXCEPINFO exception{};
    EXPECT_EQ(Call(&sample, "Fail", DISPATCH_METHOD, {}, nullptr, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_FAIL);
    EXPECT_EQ(platform::NarrowFromBstr(exception.bstrDescription), "sample failure");
    // The strings in EXCEPINFO are the caller's to free. The sample sets no source, and
    // SysFreeString accepts null.
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    // Without EXCEPINFO the method's own code comes back.
    EXPECT_EQ(Call(&sample, "Fail", DISPATCH_METHOD, {}), E_FAIL);
    // Fail set the thread's error information again. Taking it out, if it is still there, keeps it
    // from reaching later tests on this thread.
    IErrorInfo* left = nullptr;
    if (GetErrorInfo(0, &left) == S_OK) {
        left->Release();
    }
}

TEST_F(InvokeTest, NamedArgumentsOnlyForAPropertyPutsValue) {
    CSample sample(m_more);
    VARIANT argument = I4(1);
    // One argument, and it is named; 0 is not DISPID_PROPERTYPUT, so even a property put must
    // refuse it.
    DISPID named = 0;
    DISPPARAMS params{&argument, &named, 1, 1};
    EXPECT_EQ(m_more->Invoke(static_cast<ISampleMore*>(&sample), 6, DISPATCH_PROPERTYPUT, &params,
                             nullptr, nullptr, nullptr),
              DISP_E_NONAMEDARGS);
    // Now the name is the right one but the call is not a put: id 2 is Count, asked for as a
    // method.
    named = DISPID_PROPERTYPUT;
    // The instance travels as an untyped pointer, so the cast makes sure it addresses the
    // interface that m_more describes.
    EXPECT_EQ(m_more->Invoke(static_cast<ISampleMore*>(&sample), 2, DISPATCH_METHOD, &params,
                             nullptr, nullptr, nullptr),
              DISP_E_NONAMEDARGS);
    EXPECT_EQ(sample.Calls(), "");
}

TEST_F(InvokeTest, PureDispatchInterfacesAndClassesHaveNoSlotsToCall) {
    CSample sample(m_more);
    ITypeInfo* events = TypeOf(m_library, IID_ISampleEvents);
    ASSERT_NE(events, nullptr);
    // The name does resolve to an id, so the refusal below comes from the missing slot and not
    // from an unknown member.
    EXPECT_EQ(IdOf(events, "Fired"), 1);
    EXPECT_EQ(events->Invoke(&sample, 1, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    events->Release();
    // Without an instance the call is refused with E_INVALIDARG, even though the id belongs to a
    // real method.
    EXPECT_EQ(m_more->Invoke(nullptr, 1, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(sample.Calls(), "");
}

TEST_F(InvokeTest, NamesResolveWithTheirParameters) {
    // The first name is the member and the others are its parameters, matched without regard to
    // case. "count" gives 2, the DISPID, and "WARNINGS" gives 1, the zero-based place of the
    // second parameter.
    std::u16string member = u"count";
    std::u16string second = u"WARNINGS";
    std::u16string unknown = u"infos";
    LPOLESTR names[] = {member.data(), second.data(), unknown.data()};
    DISPID ids[3] = {};
    // One unknown name fails the whole call, yet the names that were found still get their ids.
    EXPECT_EQ(m_more->GetIDsOfNames(names, 3, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], DISPID_UNKNOWN);
    EXPECT_EQ(m_more->GetIDsOfNames(names, 2, ids), S_OK);
}

}  // namespace
}  // namespace com_test
