// What the COM tests share: COM strings that free themselves, the compiled libraries of
// the build, a registry file of each test's own, and an object that counts its
// references.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"
#include "tests/platform/TempDirectory.h"

namespace com_test {

// A BSTR owned by the test.
class CBstr {
public:
    CBstr() = default;
    explicit CBstr(BSTR text) : m_text(text) {}
    explicit CBstr(const char* narrow) : m_text(platform::BstrFromNarrow(narrow)) {}
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    ~CBstr() { SysFreeString(m_text); }

    BSTR Get() const { return m_text; }
    BSTR* Out() { return &m_text; }
    std::string Narrow() const { return platform::NarrowFromBstr(m_text); }

private:
    BSTR m_text = nullptr;
};

// A file the build compiled into the tests' folder: Quillmoss.tlb, Sample.tlb,
// HostShell.tlb.
inline std::filesystem::path DataFile(const char* name) {
    return std::filesystem::path(QUILLMOSS_COM_TESTS_DATA) / name;
}

inline HRESULT Load(const std::filesystem::path& path, ITypeLib** library) {
    const std::u16string wide = platform::WideFromNarrow(path.string());
    return LoadTypeLib(wide.c_str(), library);
}

// The type information of `guid` in `library`, or a failed test.
inline ITypeInfo* TypeOf(ITypeLib* library, REFGUID guid) {
    ITypeInfo* info = nullptr;
    EXPECT_EQ(library->GetTypeInfoOfGuid(guid, &info), S_OK);
    return info;
}

inline DISPID IdOf(ITypeInfo* info, const char* name, HRESULT* result = nullptr) {
    const std::u16string wide = platform::WideFromNarrow(name);
    std::u16string copy = wide;
    LPOLESTR names[] = {copy.data()};
    DISPID id = 12345;
    const HRESULT got = info->GetIDsOfNames(names, 1, &id);
    if (result != nullptr) {
        *result = got;
    }
    return id;
}

// Each test on a registry file of its own in a scratch folder.
class CRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_directory.Path().empty());
        const std::string file = (m_directory.Path() / "registry.reg").string();
        setenv("QUILLMOSS_REGISTRY", file.c_str(), 1);
    }
    void TearDown() override { unsetenv("QUILLMOSS_REGISTRY"); }

    const std::filesystem::path& Directory() const { return m_directory.Path(); }

private:
    platform_test::CTempDirectory m_directory;
};

// An IDispatch whose IUnknown side counts references and does nothing else.
class CCounted final : public IDispatch {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override { return --m_references; }
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT /*index*/, LCID /*locale*/, ITypeInfo** /*info*/) override {
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID /*iid*/, LPOLESTR* /*names*/, UINT /*count*/, LCID /*locale*/,
                          DISPID* /*ids*/) override {
        return E_NOTIMPL;
    }
    HRESULT Invoke(DISPID /*id*/, REFIID /*iid*/, LCID /*locale*/, WORD /*flags*/,
                   DISPPARAMS* /*params*/, VARIANT* /*result*/, EXCEPINFO* /*exception*/,
                   UINT* /*argumentError*/) override {
        return E_NOTIMPL;
    }

    ULONG References() const { return m_references; }

private:
    ULONG m_references = 1;
};

}  // namespace com_test
