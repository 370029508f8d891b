// The ITypeLib of a library read into memory. It loads its imports when a type of one is
// first asked for (through the registry; "stdole2.tlb" is built in), and keeps them.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/TypeLib.h"
#include "platform/com/TypeLibData.h"

namespace platform {

class CTypeLib final : public ITypeLib {
public:
    // A new library with one reference; null when memory runs out.
    static CTypeLib* Create(TypeLibData data);

    CTypeLib(const CTypeLib&) = delete;
    CTypeLib& operator=(const CTypeLib&) = delete;

    const TypeLibData& Data() const { return m_data; }
    // The type a reference of this library names; TYPE_E_CANTLOADLIBRARY when its import
    // cannot be loaded, TYPE_E_ELEMENTNOTFOUND when no such type is there.
    HRESULT ResolveRef(const TypeRef& ref, ITypeInfo** info);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override;
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override;
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override;
    HRESULT GetLibAttr(TLIBATTR** attributes) override;
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext,
                             BSTR* helpFile) override;
    void ReleaseTLibAttr(TLIBATTR* attributes) override;

private:
    explicit CTypeLib(TypeLibData data);
    ~CTypeLib();

    HRESULT Import(WORD index, ITypeLib** library);

    std::atomic<ULONG> m_references{1};
    TypeLibData m_data;
    std::mutex m_importLock;
    std::vector<ITypeLib*> m_imports;  // null until loaded; one reference each
};

// Fills the out-parameters of GetDocumentation, each of which may be null: the name and
// the help string; there is no help context or help file.
HRESULT GiveDocumentation(const std::string& name, const std::string& help, BSTR* nameOut,
                          BSTR* docOut, DWORD* helpContext, BSTR* helpFile);

// Finds a type by name in any library, through its public operations.
HRESULT FindTypeByName(ITypeLib* library, const std::string& name, ITypeInfo** info);

}  // namespace platform
