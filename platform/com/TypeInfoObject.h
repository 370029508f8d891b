// The ITypeInfo of one type of a CTypeLib; it keeps a reference to its library.
#pragma once

#include <atomic>

#include "platform/com/TypeLib.h"
#include "platform/com/TypeLibData.h"
#include "platform/com/TypeLibObject.h"

namespace platform {

// Answers ITypeInfo calls for one type, identified by a library pointer and an index. The private
// constructor and destructor keep instances on the heap: Create makes them and the reference count
// governs their life. Descriptions handed out by GetTypeAttr and GetFuncDesc go back through
// ReleaseTypeAttr and ReleaseFuncDesc.
class CTypeInfo final : public ITypeInfo {
public:
    // A new type information with one reference; null when memory runs out.
    static CTypeInfo* Create(CTypeLib* library, UINT index);

    // A copy would hold m_library a second time without a reference of its own.
    CTypeInfo(const CTypeInfo&) = delete;
    CTypeInfo& operator=(const CTypeInfo&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeAttr(TYPEATTR** attributes) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC** function) override;
    HRESULT GetNames(MEMBERID id, BSTR* names, UINT maxNames, UINT* count) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* reference) override;
    HRESULT GetImplTypeFlags(UINT index, INT* flags) override;
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
    HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;
    HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext,
                             BSTR* helpFile) override;
    HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** info) override;
    HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) override;
    void ReleaseTypeAttr(TYPEATTR* attributes) override;
    void ReleaseFuncDesc(FUNCDESC* function) override;

private:
    CTypeInfo(CTypeLib* library, UINT index);
    ~CTypeInfo();

    const TypeData& Type() const;

    // Starts at one, so Create's caller owns the first reference without calling AddRef.
    std::atomic<ULONG> m_references{1};
    CTypeLib* m_library;  // one reference
    // Position in the library's list of types; CTypeLib::GetTypeInfo checks the range before it
    // calls Create.
    UINT m_index;
};

}  // namespace platform
