// The interfaces of Sample.typelib in C++, in the library's slot order, and an object
// that implements them, records each call, and answers IDispatch from the library.
#pragma once

#include <string>

#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"

namespace com_test {

// Gives dispatch tests a real object to call through a type library. The order of the virtual
// methods is the contract: the library calls by slot, so moving or inserting a method would send
// calls to the wrong one. CSample passes name lookup and Invoke to the type information it was
// given, which calls back into its own methods. Each of those adds its text to one record that
// tests read afterwards.
struct ISample : IDispatch {
    virtual HRESULT Nothing() = 0;
    virtual HRESULT Count(LONG errors, LONG warnings) = 0;
    virtual HRESULT Flag(VARIANT_BOOL on) = 0;
    virtual HRESULT Text(BSTR text) = 0;
    virtual HRESULT Document(IDispatch* document) = 0;
    virtual HRESULT get_Value(LONG* value) = 0;
    virtual HRESULT put_Value(LONG value) = 0;
    virtual HRESULT Name(BSTR* name) = 0;
    virtual HRESULT Fail() = 0;
    virtual HRESULT Swap(LONG* value) = 0;

protected:
    // Protected and not virtual: nobody can delete through the interface, and no destructor entry
    // shifts the slots that follow.
    ~ISample() = default;
};

// Adds its method after the ten of ISample, so inherited slots keep their places and one
// description serves both levels.
struct ISampleMore : ISample {
    virtual HRESULT Later(SHORT value) = 0;

protected:
    ~ISampleMore() = default;
};

class CSample final : public ISampleMore {
public:
    // `info` describes ISampleMore; the object keeps a reference to it.
    explicit CSample(ITypeInfo* info) : m_info(info) { m_info->AddRef(); }
    // A copy would hold m_info without a reference of its own and release it a second time when
    // destroyed.
    CSample(const CSample&) = delete;
    CSample& operator=(const CSample&) = delete;
    ~CSample() { m_info->Release(); }

    // The calls so far, as "Count(3,4)".
    const std::string& Calls() const { return m_calls; }
    // The document a call should pass; Document records whether it came.
    void ExpectDocument(IDispatch* document) { m_document = document; }

    // Answers every interface with the same pointer and takes no reference, which fits an object
    // that is not counted.
    HRESULT QueryInterface(REFIID /*iid*/, void** object) override {
        *object = static_cast<ISampleMore*>(this);
        return S_OK;
    }
    // Fixed numbers: the object lives in its test's scope, and Release never destroys it. Tests
    // that care about counts use another object.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT /*index*/, LCID /*locale*/, ITypeInfo** info) override {
        // The caller receives a reference of its own and must release it.
        m_info->AddRef();
        *info = m_info;
        return S_OK;
    }
    HRESULT GetIDsOfNames(REFIID /*iid*/, LPOLESTR* names, UINT count, LCID /*locale*/,
                          DISPID* ids) override {
        return DispGetIDsOfNames(m_info, names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID /*iid*/, LCID /*locale*/, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
        // The cast matters because the pointer is passed on untyped; it has to address the
        // interface m_info describes.
        return DispInvoke(static_cast<ISampleMore*>(this), m_info, id, flags, params, result,
                          exception, argumentError);
    }

    HRESULT Nothing() override { return Record("Nothing()"); }
    HRESULT Count(LONG errors, LONG warnings) override {
        return Record("Count(" + std::to_string(errors) + "," + std::to_string(warnings) + ")");
    }
    // Shows the raw number, so VARIANT_TRUE is recorded as "Flag(-1)" and a value turned into 1 on
    // the way would be noticed.
    HRESULT Flag(VARIANT_BOOL on) override { return Record("Flag(" + std::to_string(on) + ")"); }
    HRESULT Text(BSTR text) override {
        return Record("Text(" + platform::NarrowFromBstr(text) + ")");
    }
    HRESULT Document(IDispatch* document) override {
        // Compares addresses only, so the document is neither called nor counted.
        return Record(document == m_document ? "Document(expected)" : "Document(other)");
    }
    HRESULT get_Value(LONG* value) override {
        *value = m_value;
        return Record("get_Value()");
    }
    HRESULT put_Value(LONG value) override {
        m_value = value;
        return Record("put_Value(" + std::to_string(value) + ")");
    }
    HRESULT Name(BSTR* name) override {
        *name = SysAllocString(u"sample");
        return Record("Name()");
    }
    // Fails as a COM method should: the description is set on the thread first, then the error
    // code is returned. The slot keeps its own reference, so both local ones are released.
    HRESULT Fail() override {
        ICreateErrorInfo* created = nullptr;
        CreateErrorInfo(&created);
        std::u16string text = u"sample failure";
        created->SetDescription(text.data());
        IErrorInfo* info = nullptr;
        created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
        SetErrorInfo(0, info);
        info->Release();
        created->Release();
        Record("Fail()");
        return E_FAIL;
    }
    HRESULT Swap(LONG* value) override {
        // Recorded before the change: a value of 5 is noted as "Swap(5)" and comes back as 50.
        Record("Swap(" + std::to_string(*value) + ")");
        *value *= 10;
        return S_OK;
    }
    HRESULT Later(SHORT value) override { return Record("Later(" + std::to_string(value) + ")"); }

private:
    // Appends without a separator, so two calls read "Nothing()Name()". It returns S_OK to let a
    // method record and succeed in one statement.
    HRESULT Record(const std::string& call) {
        m_calls += call;
        return S_OK;
    }

    ITypeInfo* m_info;
    std::string m_calls;
    // Borrowed, and null until ExpectDocument is called; the test keeps the document alive.
    IDispatch* m_document = nullptr;
    LONG m_value = 0;
};

}  // namespace com_test
