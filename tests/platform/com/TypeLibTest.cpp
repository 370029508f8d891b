// The add-in's compiled type library: its attributes, its types, names to dispatch
// identifiers, and a call that reaches the command method through its slot.
#include <gtest/gtest.h>

#include <string>

#include "QuillmossGuids.h"
#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"
#include "tests/platform/com/ComTestSupport.h"

namespace com_test {
namespace {

// ICommands as the add-in declares it: IDispatch, then the command method.
struct ICommands : IDispatch {
    // IUnknown fills slots 0 to 2 and IDispatch slots 3 to 6, so this method lands in slot 7.
    // Another virtual method declared ahead of it would shift it away from the offset the type
    // library records.
    virtual HRESULT QuillmossCommandMethod() = 0;

protected:
    // Not virtual, since a virtual destructor would add entries to a table whose layout COM fixes.
    // Being protected, it also stops a delete through an interface pointer.
    ~ICommands() = default;
};

class CCommandsObject final : public ICommands {
public:
    // Answers every interface identifier with the same pointer. That works because the interfaces
    // form a single inheritance chain and share one address and one method table.
    HRESULT QueryInterface(REFIID /*iid*/, void** object) override {
        *object = this;
        return S_OK;
    }
    // The object lives on the test's stack, so no count is kept and Release must not delete it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT /*index*/, LCID /*locale*/, ITypeInfo** /*info*/) override {
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID /*iid*/, LPOLESTR* /*names*/, UINT /*count*/, LCID /*locale*/,
                          DISPID* /*ids*/) override {
        return E_NOTIMPL;
    }
    // Fails on purpose: a call routed through the object's own Invoke would return E_NOTIMPL and
    // leave m_calls alone. Success in the invoke test therefore means the type information called
    // the slot itself.
    HRESULT Invoke(DISPID /*id*/, REFIID /*iid*/, LCID /*locale*/, WORD /*flags*/,
                   DISPPARAMS* /*params*/, VARIANT* /*result*/, EXCEPINFO* /*exception*/,
                   UINT* /*argumentError*/) override {
        return E_NOTIMPL;
    }
    HRESULT QuillmossCommandMethod() override {
        ++m_calls;
        return S_OK;
    }

    int m_calls = 0;
};

class TypeLibTest : public CRegistryTest {
protected:
    // A failed ASSERT here skips the test body but not TearDown, so both pointers start as null
    // and are tested before release.
    void SetUp() override {
        CRegistryTest::SetUp();
        ASSERT_EQ(Load(DataFile("Quillmoss.tlb"), &m_library), S_OK);
        m_commands = TypeOf(m_library, IID_ICommands);
        ASSERT_NE(m_commands, nullptr);
    }
    // Releases the type information before the library it came from, and lets the base fixture
    // clean up last.
    void TearDown() override {
        if (m_commands != nullptr) {
            m_commands->Release();
        }
        if (m_library != nullptr) {
            m_library->Release();
        }
        CRegistryTest::TearDown();
    }

    ITypeLib* m_library = nullptr;
    ITypeInfo* m_commands = nullptr;
};

TEST_F(TypeLibTest, LibraryAttributesAndDocumentation) {
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(m_library->GetLibAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, LIBID_Quillmoss));
    EXPECT_EQ(attributes->wMajorVerNum, 1);
    EXPECT_EQ(attributes->wMinorVerNum, 0);
    EXPECT_EQ(attributes->lcid, 0x409u);
    // The attributes stay the library's memory and go back through the library that handed them
    // out. The type and function descriptions further down follow the same rule.
    m_library->ReleaseTLibAttr(attributes);
    CBstr name;
    CBstr help;
    // Index -1 asks about the library itself; 0 to 3 are its types, so 4 below is the first index
    // past the end.
    ASSERT_EQ(m_library->GetDocumentation(-1, name.Out(), help.Out(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.Narrow(), "Quillmoss");
    EXPECT_EQ(help.Narrow(), "QUILLMOSS Developer Studio Add-in");
    EXPECT_EQ(m_library->GetDocumentation(4, name.Out(), nullptr, nullptr, nullptr),
              TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLibTest, TheInterfaceAndThreeClasses) {
    struct CRow {
        const char* m_name;
        GUID m_guid;
        TYPEKIND m_kind;
        WORD m_flags;
    };
    // The rows stand in the library's own index order, because the loop uses i for both.
    const CRow rows[] = {
        {"ICommands", IID_ICommands, TKIND_DISPATCH,
         TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE},
        {"Commands", CLSID_Commands, TKIND_COCLASS, TYPEFLAG_FCANCREATE},
        {"ApplicationEvents", CLSID_ApplicationEvents, TKIND_COCLASS,
         TYPEFLAG_FCANCREATE | TYPEFLAG_FHIDDEN},
        {"DebuggerEvents", CLSID_DebuggerEvents, TKIND_COCLASS,
         TYPEFLAG_FCANCREATE | TYPEFLAG_FHIDDEN},
    };
    ASSERT_EQ(m_library->GetTypeInfoCount(), 4u);
    for (UINT i = 0; i < 4; ++i) {
        const CRow& row = rows[i];
        SCOPED_TRACE(row.m_name);
        // No row expects TKIND_ENUM, so a call that succeeds without writing the kind is caught.
        TYPEKIND kind = TKIND_ENUM;
        ASSERT_EQ(m_library->GetTypeInfoType(i, &kind), S_OK);
        EXPECT_EQ(kind, row.m_kind);
        ITypeInfo* info = nullptr;
        ASSERT_EQ(m_library->GetTypeInfo(i, &info), S_OK);
        TYPEATTR* attributes = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
        EXPECT_TRUE(IsEqualGUID(attributes->guid, row.m_guid));
        EXPECT_EQ(attributes->wTypeFlags, row.m_flags);
        // For the interface the one entry is its base; for a class it is its single default
        // interface.
        EXPECT_EQ(attributes->cImplTypes, 1);
        info->ReleaseTypeAttr(attributes);
        CBstr name;
        ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, name.Out(), nullptr, nullptr, nullptr),
                  S_OK);
        EXPECT_EQ(name.Narrow(), row.m_name);
        info->Release();
    }
    ITypeInfo* none = nullptr;
    EXPECT_EQ(m_library->GetTypeInfo(4, &none), TYPE_E_ELEMENTNOTFOUND);
    // The add-in's own class has an identifier but no description in this library.
    EXPECT_EQ(m_library->GetTypeInfoOfGuid(CLSID_DSAddIn, &none), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLibTest, CommandMethodIsDispatchIdOneInSlotSeven) {
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(m_commands->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->cFuncs, 1);
    // Three IUnknown methods, four of IDispatch and the command method make 8 slots: 64 bytes with
    // 8-byte pointers.
    EXPECT_EQ(attributes->cbSizeVft, 8 * sizeof(void*));
    m_commands->ReleaseTypeAttr(attributes);
    FUNCDESC* function = nullptr;
    ASSERT_EQ(m_commands->GetFuncDesc(0, &function), S_OK);
    EXPECT_EQ(function->memid, 1);
    EXPECT_EQ(function->invkind, INVOKE_FUNC);
    EXPECT_EQ(function->cParams, 0);
    // The offset is in bytes and slots count from 0, so the eighth method is at 7 pointers, or 56
    // bytes with 8-byte pointers.
    EXPECT_EQ(function->oVft, static_cast<SHORT>(7 * sizeof(void*)));
    EXPECT_EQ(function->elemdescFunc.vt, VT_HRESULT);
    m_commands->ReleaseFuncDesc(function);
    EXPECT_EQ(m_commands->GetFuncDesc(1, &function), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLibTest, NamesResolveWithoutRegardToCase) {
    struct CRow {
        const char* m_name;
        HRESULT m_result;
        DISPID m_id;
    };
    // A name must match in full apart from case: a mere beginning, a trailing space and an empty
    // name are all unknown.
    const CRow rows[] = {
        {"QuillmossCommandMethod", S_OK, 1},
        {"quillmosscommandmethod", S_OK, 1},
        {"QUILLMOSSCOMMANDMETHOD", S_OK, 1},
        {"QuillmossCommand", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
        {"QuillmossCommandMethod ", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
        {"", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_name);
        // Starts as S_OK, so the rows that expect an error pass only if IdOf stores one.
        HRESULT result = S_OK;
        EXPECT_EQ(IdOf(m_commands, row.m_name, &result), row.m_id);
        EXPECT_EQ(result, row.m_result);
    }
}

TEST_F(TypeLibTest, InvokeReachesTheCommandMethodThroughItsSlot) {
    CCommandsObject object;
    ICommands* instance = &object;
    // The command method takes no parameters, so null is accepted in place of a DISPPARAMS. This
    // is the first of the two counted calls.
    EXPECT_EQ(
        DispInvoke(instance, m_commands, 1, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
        S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(m_commands->Invoke(instance, 1, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(object.m_calls, 2);
    // The method's HRESULT comes back as the return value of Invoke, which leaves the result
    // variant empty.
    EXPECT_EQ(result.vt, VT_EMPTY);

    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    // One argument for a method without parameters: the call is refused for its count before the
    // slot is reached.
    DISPPARAMS one{&argument, nullptr, 1, 0};
    EXPECT_EQ(m_commands->Invoke(instance, 1, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(m_commands->Invoke(instance, 2, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // Still 2, so neither refused call ran the method.
    EXPECT_EQ(object.m_calls, 2);
}

TEST_F(TypeLibTest, ReferencesLeadToTheBaseAndTheDefaultInterfaces) {
    // ICommands derives from the built-in IDispatch, which derives from IUnknown.
    HREFTYPE reference = 0;
    // A base type is reached in two steps: an index gives a reference handle, and the type
    // information that issued the handle turns it into the type.
    ASSERT_EQ(m_commands->GetRefTypeOfImplType(0, &reference), S_OK);
    ITypeInfo* dispatch = nullptr;
    ASSERT_EQ(m_commands->GetRefTypeInfo(reference, &dispatch), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(dispatch->GetTypeAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, IID_IDispatch));
    // IDispatch alone has 3 + 4 = 7 slots, which is why the command method follows in slot 7.
    EXPECT_EQ(attributes->cbSizeVft, 7 * sizeof(void*));
    dispatch->ReleaseTypeAttr(attributes);
    ASSERT_EQ(dispatch->GetRefTypeOfImplType(0, &reference), S_OK);
    ITypeInfo* unknown = nullptr;
    ASSERT_EQ(dispatch->GetRefTypeInfo(reference, &unknown), S_OK);
    // IUnknown is the root of the chain, so even index 0 finds no base.
    EXPECT_EQ(unknown->GetRefTypeOfImplType(0, &reference), TYPE_E_ELEMENTNOTFOUND);
    unknown->Release();
    dispatch->Release();

    // Commands' default interface is ICommands of this library.
    ITypeInfo* commands = TypeOf(m_library, CLSID_Commands);
    INT flags = 0;
    ASSERT_EQ(commands->GetImplTypeFlags(0, &flags), S_OK);
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
    ASSERT_EQ(commands->GetRefTypeOfImplType(0, &reference), S_OK);
    ITypeInfo* implemented = nullptr;
    ASSERT_EQ(commands->GetRefTypeInfo(reference, &implemented), S_OK);
    // Finding the command method under identifier 1 shows that the reference led to ICommands.
    EXPECT_EQ(IdOf(implemented, "QuillmossCommandMethod"), 1);
    implemented->Release();
    EXPECT_EQ(commands->GetRefTypeOfImplType(1, &reference), TYPE_E_ELEMENTNOTFOUND);
    commands->Release();
}

TEST_F(TypeLibTest, ImportThatIsNotRegisteredFailsOnlyWhenAskedFor) {
    for (const GUID& clsid : {CLSID_ApplicationEvents, CLSID_DebuggerEvents}) {
        ITypeInfo* events = TypeOf(m_library, clsid);
        ASSERT_NE(events, nullptr);
        HREFTYPE reference = 0;
        // Getting the handle succeeds, since it needs nothing from the other library; only
        // resolving it below tries to load that library.
        ASSERT_EQ(events->GetRefTypeOfImplType(0, &reference), S_OK);
        // A non-null marker that is never dereferenced. It shows that the failing call itself sets
        // the pointer to null.
        ITypeInfo* imported = reinterpret_cast<ITypeInfo*>(1);
        EXPECT_EQ(events->GetRefTypeInfo(reference, &imported), TYPE_E_CANTLOADLIBRARY);
        EXPECT_EQ(imported, nullptr);
        events->Release();
    }
    // The failed imports leave the library's own interface usable.
    EXPECT_EQ(IdOf(m_commands, "QuillmossCommandMethod"), 1);
}

}  // namespace
}  // namespace com_test
