// The registration half of CComModule: the classes of the object map and the module's
// type library, written to and removed from HKEY_CLASSES_ROOT. Nothing here allocates:
// the texts live in buffers of fixed size, so the only failures are the registry's and
// the type library's, and each is returned.
#include <cstring>

#include "platform/atl/GuidText.h"
#include "platform/atl/Module.h"
#include "platform/atl/RegKey.h"
#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/Modules.h"
#include "platform/kernel/Resources.h"
#include "platform/registry/Registry.h"

namespace {

// Bytes of the description a class registers, as the platform's registration keeps it.
constexpr int kDescriptionSize = 256;
constexpr int kPathSize = 4096;

bool IsNamed(LPCSTR name) {
    return name != nullptr && *name != '\0';
}

// The file `module` was loaded from, into `path`; false when that cannot be told
// (GetLastError says why).
bool GetModulePath(HINSTANCE module, char (&path)[kPathSize]) {
    const DWORD length = GetModuleFileName(module, path, kPathSize);
    return length != 0 && length < static_cast<DWORD>(kPathSize);
}

HRESULT LastErrorResult() {
    DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

// HKEY_CLASSES_ROOT\<progId> with the description, and its CLSID subkey.
LONG RegisterProgId(LPCSTR progId, LPCSTR clsid, LPCSTR description) {
    CRegKey key;
    LONG result = key.Create(AtlClassesRoot(), progId);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    key.SetStringValue(nullptr, description);
    key.SetKeyValue("CLSID", clsid);
    return ERROR_SUCCESS;
}

LPCSTR ThreadingModel(DWORD threadingFlags) {
    if ((threadingFlags & THREADFLAGS_BOTH) != 0) {
        return "both";
    }
    if ((threadingFlags & THREADFLAGS_APARTMENT) != 0) {
        return "apartment";
    }
    return nullptr;
}

}  // namespace

HRESULT CComModule::RegisterServer(BOOL registerTypeLib) {
    for (ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry != nullptr && entry->pclsid != nullptr;
         ++entry) {
        if (entry->pfnGetObjectDescription() != nullptr) {
            continue;
        }
        if (entry->pfnGetCategoryMap() != nullptr) {
            return E_NOTIMPL;
        }
        HRESULT result = entry->pfnUpdateRegistry(TRUE);
        if (FAILED(result)) {
            return result;
        }
    }
    return registerTypeLib ? RegisterTypeLib() : S_OK;
}

HRESULT CComModule::UnregisterServer() {
    for (ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry != nullptr && entry->pclsid != nullptr;
         ++entry) {
        if (entry->pfnGetObjectDescription() == nullptr) {
            entry->pfnUpdateRegistry(FALSE);
        }
    }
    return S_OK;
}

HRESULT CComModule::RegisterTypeLib() {
    char path[kPathSize];
    if (!GetModulePath(m_hInst, path)) {
        return LastErrorResult();
    }
    // UTF-16 needs no more units than UTF-8 has bytes.
    WCHAR widePath[kPathSize];
    WCHAR helpDirectory[kPathSize];
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, kPathSize) == 0) {
        return LastErrorResult();
    }
    if (char* slash = std::strrchr(path, '/')) {
        *slash = '\0';
    }
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, helpDirectory, kPathSize) == 0) {
        return LastErrorResult();
    }
    ITypeLib* library = nullptr;
    HRESULT result = LoadTypeLib(widePath, &library);
    if (FAILED(result)) {
        return result;
    }
    result = ::RegisterTypeLib(library, widePath, helpDirectory);
    library->Release();
    return result;
}

HRESULT CComModule::UpdateRegistryClass(REFCLSID clsid, LPCSTR progId,
                                        LPCSTR versionIndependentProgId, UINT descriptionId,
                                        DWORD threadingFlags, BOOL doRegister) {
    const CGuidText clsidText(clsid);
    if (!doRegister) {
        CRegKey classesRoot;
        classesRoot.m_hKey = AtlClassesRoot();  // a predefined root: closing it does nothing
        if (IsNamed(progId)) {
            classesRoot.RecurseDeleteKey(progId);
        }
        if (IsNamed(versionIndependentProgId)) {
            classesRoot.RecurseDeleteKey(versionIndependentProgId);
        }
        CRegKey classes;
        if (classes.Open(AtlClassesRoot(), "CLSID") == ERROR_SUCCESS) {
            classes.RecurseDeleteKey(clsidText.Text());
        }
        return S_OK;
    }

    char description[kDescriptionSize] = "";
    LoadString(m_hInst, descriptionId, description, kDescriptionSize);
    char path[kPathSize];
    if (!GetModulePath(m_hInst, path)) {
        return LastErrorResult();
    }

    LONG result = ERROR_SUCCESS;
    if (IsNamed(progId)) {
        result = RegisterProgId(progId, clsidText.Text(), description);
    }
    if (result == ERROR_SUCCESS && IsNamed(versionIndependentProgId)) {
        result = RegisterProgId(versionIndependentProgId, clsidText.Text(), description);
    }
    if (result != ERROR_SUCCESS) {
        return HRESULT_FROM_WIN32(result);
    }

    // HKEY_CLASSES_ROOT\CLSID is always there on the platform; a registry that has never
    // held a class gets it here.
    CRegKey classes;
    result = classes.Create(AtlClassesRoot(), "CLSID");
    CRegKey key;
    if (result == ERROR_SUCCESS) {
        result = key.Create(classes, clsidText.Text());
    }
    if (result != ERROR_SUCCESS) {
        return HRESULT_FROM_WIN32(result);
    }
    key.SetStringValue(nullptr, description);
    if (IsNamed(progId)) {
        key.SetKeyValue("ProgID", progId);
    }
    if (IsNamed(versionIndependentProgId)) {
        key.SetKeyValue("VersionIndependentProgID", versionIndependentProgId);
    }
    key.SetKeyValue("InprocServer32", path);
    if (LPCSTR model = ThreadingModel(threadingFlags)) {
        key.SetKeyValue("InprocServer32", model, "ThreadingModel");
    }
    return S_OK;
}
