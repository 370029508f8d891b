// IDispatch answered from a registered type library: the add-in's own, compiled by the
// build, with an object of the test's that implements its dual interface ICommands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "QuillmossGuids.h"
#include "platform/atl/ComMap.h"
#include "platform/atl/ComObject.h"
#include "platform/atl/DispatchImpl.h"
#include "platform/atl/Module.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"
#include "tests/platform/TempDirectory.h"

namespace atl_test {
namespace {

// The order of the methods is binding, because Invoke reaches them by their slot. The command
// follows the three slots of IUnknown and the four of IDispatch, so it has index 7 counted from 0.
struct ICommands : IDispatch {
    virtual HRESULT QuillmossCommandMethod() = 0;

protected:
    // Not virtual, so it adds no slot to the table; protected, so nobody deletes an object through
    // the interface instead of releasing it.
    ~ICommands() = default;
};

// The last two arguments are the library's version, 1.0, which has to match the one registered.
class CCommandsObject : public IDispatchImpl<ICommands, &IID_ICommands, &LIBID_Quillmoss, 1, 0>,
                        public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CCommandsObject)
    COM_INTERFACE_ENTRY(IDispatch)
    COM_INTERFACE_ENTRY(ICommands)
    END_COM_MAP()

    HRESULT QuillmossCommandMethod() override {
        ++m_calls;
        return S_OK;
    }

    // Lets a test tell a call that arrived from one that merely returned S_OK.
    int m_calls = 0;
};

// A registry of the test's own, with the add-in's type library registered in it when asked.
class DispatchImplTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any library is registered or looked up, so that both use a file in this
        // test's own directory.
        setenv("QUILLMOSS_REGISTRY", (m_directory.Path() / "registry.reg").c_str(), 1);
        ASSERT_EQ(CComObject<CCommandsObject>::CreateInstance(&m_object), S_OK);
        m_object->AddRef();
    }
    void TearDown() override {
        m_object->Release();
        // The module holds a loaded type info until it terminates. Without this call, a later test
        // that expects an unregistered library could still be answered from the one held.
        _Module.Term();
        unsetenv("QUILLMOSS_REGISTRY");
    }

    // ASSERT_EQ leaves by a plain return, so this has to be a void function, and a failure ends
    // only this helper and not the test that called it.
    static void RegisterLibrary() {
        const std::u16string path = platform::WideFromNarrow(QUILLMOSS_TYPELIB);
        ITypeLib* library = nullptr;
        ASSERT_EQ(LoadTypeLib(path.c_str(), &library), S_OK);
        ASSERT_EQ(RegisterTypeLib(library, path.c_str(), nullptr), S_OK);
        library->Release();
    }

    HRESULT IdOf(const char16_t* name, DISPID* id) {
        // GetIDsOfNames takes pointers to writable text, so the name is copied first.
        std::u16string text(name);
        LPOLESTR names[] = {text.data()};
        return m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
    }

    HRESULT InvokeMethod(DISPID id) {
        // The command takes no arguments, so both arrays are null and both counts are zero.
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        return m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr,
                                nullptr, nullptr);
    }

    platform_test::CTempDirectory m_directory;
    CComObject<CCommandsObject>* m_object = nullptr;
};

TEST_F(DispatchImplTest, CountsOneTypeInfo) {
    UINT count = 0;
    EXPECT_EQ(m_object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1U);
    EXPECT_EQ(m_object->GetTypeInfoCount(nullptr), E_POINTER);
}

TEST_F(DispatchImplTest, NamesResolveToTheirDispatchIdentifiers) {
    RegisterLibrary();
    // Names match without regard to case but only in full: a mere beginning of the name and the
    // empty string are both unknown.
    const struct {
        const char16_t* name;
        HRESULT result;
        DISPID id;
    } names[] = {
        {u"QuillmossCommandMethod", S_OK, 1},
        {u"quillmosscommandmethod", S_OK, 1},
        {u"QuillmossCommand", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
        {u"", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
    };
    for (const auto& name : names) {
        // No row expects 42, so an identifier that the call fails to write is noticed.
        DISPID id = 42;
        EXPECT_EQ(IdOf(name.name, &id), name.result);
        EXPECT_EQ(id, name.id);
    }
}

TEST_F(DispatchImplTest, InvokeReachesTheMethodThroughItsSlot) {
    RegisterLibrary();
    EXPECT_EQ(InvokeMethod(1), S_OK);
    EXPECT_EQ(m_object->m_calls, 1);
    // The library has no member with identifier 2, and the unchanged call count shows that nothing
    // was run in its place.
    EXPECT_EQ(InvokeMethod(2), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(m_object->m_calls, 1);
}

TEST_F(DispatchImplTest, TheTypeInfoIsLoadedOnceAndHeldUntilTheModuleTerminates) {
    RegisterLibrary();
    // A second object of the same class shows that the type info is shared between objects and not
    // loaded for each.
    CComObject<CCommandsObject>* other = nullptr;
    ASSERT_EQ(CComObject<CCommandsObject>::CreateInstance(&other), S_OK);
    other->AddRef();
    ITypeInfo* first = nullptr;
    ITypeInfo* second = nullptr;
    ASSERT_EQ(m_object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &first), S_OK);
    ASSERT_EQ(other->GetTypeInfo(0, LOCALE_USER_DEFAULT, &second), S_OK);
    EXPECT_EQ(first, second);
    // Each GetTypeInfo call gave a reference of its own, even though both pointers are equal.
    second->Release();
    other->Release();

    // Unregistered now, the library is not loaded again while the module holds it.
    ASSERT_EQ(UnRegisterTypeLib(LIBID_Quillmoss, 1, 0, 0x409, SYS_WIN32), S_OK);
    DISPID id = 0;
    EXPECT_EQ(IdOf(u"QuillmossCommandMethod", &id), S_OK);
    // Once the module terminates, the next call has to load it and finds it gone.
    _Module.Term();
    EXPECT_EQ(IdOf(u"QuillmossCommandMethod", &id), TYPE_E_LIBNOTREGISTERED);
    // The test's own reference has kept this type info alive past the module's termination.
    first->Release();

    ITypeInfo* none = reinterpret_cast<ITypeInfo*>(0x1);
    // Only index 0 exists. The library is no longer registered here, yet the answer is the bad
    // index, so the index is checked before anything is loaded.
    EXPECT_EQ(m_object->GetTypeInfo(1, LOCALE_USER_DEFAULT, &none), DISP_E_BADINDEX);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DispatchImplTest, AnUnregisteredLibraryFailsEveryCallWithoutHarm) {
    DISPID id = 0;
    EXPECT_EQ(IdOf(u"QuillmossCommandMethod", &id), TYPE_E_LIBNOTREGISTERED);
    // The method is not called directly when the type info is missing; the count below stays at
    // zero.
    EXPECT_EQ(InvokeMethod(1), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(m_object->m_calls, 0);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(0x1);
    EXPECT_EQ(m_object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(info, nullptr);
}

}  // namespace
}  // namespace atl_test
