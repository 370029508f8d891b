/*
 * Answers ITypeLib calls from the records that the reader produced, and makes a new type
 * information object for each request. A type reference goes through ResolveRef, which searches
 * this library by name or first obtains the import through Import. The records stay as they were
 * built; the table of loaded imports fills on demand under m_importLock. Strings, attributes and
 * interface pointers handed out belong to the caller.
 */
#include "platform/com/TypeLibObject.h"

#include <new>
#include <utility>

#include "platform/com/CodePage.h"
#include "platform/com/Guarded.h"
#include "platform/com/StdOle.h"
#include "platform/com/TypeInfoObject.h"
#include "platform/com/TypeLibFormat.h"
#include "platform/com/TypeLibRegistration.h"

namespace platform {

namespace {

// Fills the optional string out-parameters of GetDocumentation.
HRESULT GiveText(const std::string& text, BSTR* out) {
    // A null out-parameter means the caller does not want this text, which counts as success.
    if (out == nullptr) {
        return S_OK;
    }
    *out = BstrFromNarrow(text);
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace

HRESULT GiveDocumentation(const std::string& name, const std::string& help, BSTR* nameOut,
                          BSTR* docOut, DWORD* helpContext, BSTR* helpFile) {
    if (helpContext != nullptr) {
        *helpContext = 0;
    }
    if (helpFile != nullptr) {
        *helpFile = nullptr;
    }
    return Guarded([&] {
        HRESULT result = GiveText(name, nameOut);
        if (SUCCEEDED(result)) {
            result = GiveText(help, docOut);
        }
        return result;
    });
}

CTypeLib* CTypeLib::Create(TypeLibData data) {
    // The catch covers the constructor as well as the object's own memory: sizing m_imports can
    // also throw, which a nothrow new would not turn into null.
    try {
        return new CTypeLib(std::move(data));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// m_imports takes its size from m_data, since the parameter has been moved from by then. This
// relies on m_data being declared before m_imports in the class.
CTypeLib::CTypeLib(TypeLibData data)
    : m_data(std::move(data)), m_imports(m_data.imports.size(), nullptr) {}

CTypeLib::~CTypeLib() {
    // Entries are still null for imports that no reference has needed.
    for (ITypeLib* library : m_imports) {
        if (library != nullptr) {
            library->Release();
        }
    }
}

HRESULT CTypeLib::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_ITypeLib)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<ITypeLib*>(this);
    return S_OK;
}

ULONG CTypeLib::AddRef() {
    return ++m_references;
}

ULONG CTypeLib::Release() {
    // The count is kept in a local because the member is gone after the delete. The atomic
    // decrement lets just one thread see zero.
    const ULONG left = --m_references;
    if (left == 0) {
        delete this;
    }
    return left;
}

UINT CTypeLib::GetTypeInfoCount() {
    return static_cast<UINT>(m_data.types.size());
}

// Two calls with the same index give two distinct objects, so callers cannot compare pointers to
// tell whether types are the same.
HRESULT CTypeLib::GetTypeInfo(UINT index, ITypeInfo** info) {
    if (info == nullptr) {
        return E_POINTER;
    }
    *info = nullptr;
    if (index >= m_data.types.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *info = CTypeInfo::Create(this, index);
    return *info == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT CTypeLib::GetTypeInfoType(UINT index, TYPEKIND* kind) {
    if (kind == nullptr) {
        return E_POINTER;
    }
    if (index >= m_data.types.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    *kind = m_data.types[index].kind;
    return S_OK;
}

HRESULT CTypeLib::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) {
    if (info == nullptr) {
        return E_POINTER;
    }
    *info = nullptr;
    // When two types share a GUID, the one with the lower index is found.
    for (std::size_t i = 0; i < m_data.types.size(); ++i) {
        if (IsEqualGUID(m_data.types[i].guid, guid)) {
            return GetTypeInfo(static_cast<UINT>(i), info);
        }
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT CTypeLib::GetLibAttr(TLIBATTR** attributes) {
    if (attributes == nullptr) {
        return E_POINTER;
    }
    // Each call allocates a separate record, to be given back through ReleaseTLibAttr. The system
    // kind is fixed here because TypeLibData has no field for it.
    auto* made = new (std::nothrow)
        TLIBATTR{m_data.libid, m_data.lcid, SYS_WIN32, m_data.major, m_data.minor, m_data.flags};
    *attributes = made;
    return made == nullptr ? E_OUTOFMEMORY : S_OK;
}

void CTypeLib::ReleaseTLibAttr(TLIBATTR* attributes) {
    delete attributes;
}

HRESULT CTypeLib::GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext,
                                   BSTR* helpFile) {
    // With three types, 0 to 2 name types and -1 the library; -2 and 3 are not found.
    if (index == -1) {
        return GiveDocumentation(m_data.name, m_data.help, name, docString, helpContext, helpFile);
    }
    if (index < 0 || static_cast<std::size_t>(index) >= m_data.types.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    const TypeData& type = m_data.types[static_cast<std::size_t>(index)];
    return GiveDocumentation(type.name, type.help, name, docString, helpContext, helpFile);
}

// Gives the caller its own reference to an import, loading it on first use. The lock is held
// during the load so that two threads cannot both fill one entry. It is not recursive: a load must
// not come back to Import on this same object.
HRESULT CTypeLib::Import(WORD index, ITypeLib** library) {
    if (index >= m_imports.size()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    const std::lock_guard<std::mutex> lock(m_importLock);
    if (m_imports[index] == nullptr) {
        // A failure is not kept: the import may be registered by the next time.
        const std::string& file = m_data.imports[index];
        const HRESULT loaded = IsStdOleName(file) ? LoadStdOle(&m_imports[index])
                                                  : LoadRegisteredTypeLib(file, &m_imports[index]);
        if (FAILED(loaded)) {
            m_imports[index] = nullptr;
            return TYPE_E_CANTLOADLIBRARY;
        }
    }
    *library = m_imports[index];
    (*library)->AddRef();
    return S_OK;
}

HRESULT CTypeLib::ResolveRef(const TypeRef& ref, ITypeInfo** info) {
    *info = nullptr;
    // This test must come first, because kThisLibrary is not an index into the imports.
    if (ref.library == typelib::kThisLibrary) {
        return FindTypeByName(this, ref.name, info);
    }
    ITypeLib* library = nullptr;
    const HRESULT imported = Import(ref.library, &library);
    if (FAILED(imported)) {
        return imported;
    }
    const HRESULT found = FindTypeByName(library, ref.name, info);
    // Drops only the reference Import added; the table's own keeps the import loaded.
    library->Release();
    return found;
}

// Compares names exactly, case included, and returns the first match. A type whose name cannot be
// obtained is skipped. On a miss `*info` is not written, so ResolveRef clears it beforehand.
HRESULT FindTypeByName(ITypeLib* library, const std::string& name, ITypeInfo** info) {
    return Guarded([&] {
        const UINT count = library->GetTypeInfoCount();
        for (UINT i = 0; i < count; ++i) {
            BSTR typeName = nullptr;
            if (FAILED(library->GetDocumentation(static_cast<INT>(i), &typeName, nullptr, nullptr,
                                                 nullptr))) {
                continue;
            }
            const bool same = NarrowFromBstr(typeName) == name;
            SysFreeString(typeName);
            if (same) {
                return library->GetTypeInfo(i, info);
            }
        }
        return TYPE_E_ELEMENTNOTFOUND;
    });
}

}  // namespace platform
