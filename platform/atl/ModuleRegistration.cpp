// The registration half of CComModule: the classes of the object map and the module's
// type library, written to and removed from HKEY_CLASSES_ROOT.
#include <string>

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
constexpr DWORD kPathSize = 4096;

bool IsNamed(LPCSTR name) {
    return name != nullptr && *name != '\0';
}

// The file `module` was loaded from; empty when that cannot be told (GetLastError says
// why).
std::string ModulePath(HINSTANCE module) {
    char path[kPathSize];
    DWORD length = GetModuleFileName(module, path, kPathSize);
    return length == 0 || length >= kPathSize ? std::string() : std::string(path, length);
}

HRESULT LastErrorResult() {
    DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

// HKEY_CLASSES_ROOT\<progId> with the description, and its CLSID subkey.
LONG RegisterProgId(LPCSTR progId, const std::string& clsid, LPCSTR description) {
    CRegKey key;
    LONG result = key.Create(AtlClassesRoot(), progId);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    key.SetStringValue(nullptr, description);
    key.SetKeyValue("CLSID", clsid.c_str());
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
    std::string path = ModulePath(m_hInst);
    if (path.empty()) {
        return LastErrorResult();
    }
    std::u16string widePath = platform::WideFromNarrow(path);
    std::u16string helpDirectory = platform::WideFromNarrow(path.substr(0, path.rfind('/')));
    ITypeLib* library = nullptr;
    HRESULT result = LoadTypeLib(widePath.c_str(), &library);
    if (FAILED(result)) {
        return result;
    }
    result = ::RegisterTypeLib(library, widePath.c_str(), helpDirectory.c_str());
    library->Release();
    return result;
}

HRESULT CComModule::UpdateRegistryClass(REFCLSID clsid, LPCSTR progId,
                                        LPCSTR versionIndependentProgId, UINT descriptionId,
                                        DWORD threadingFlags, BOOL doRegister) {
    const std::string clsidText = platform::GuidToString(clsid);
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
            classes.RecurseDeleteKey(clsidText.c_str());
        }
        return S_OK;
    }

    char description[kDescriptionSize] = "";
    LoadString(m_hInst, descriptionId, description, kDescriptionSize);
    const std::string path = ModulePath(m_hInst);
    if (path.empty()) {
        return LastErrorResult();
    }

    LONG result = ERROR_SUCCESS;
    if (IsNamed(progId)) {
        result = RegisterProgId(progId, clsidText, description);
    }
    if (result == ERROR_SUCCESS && IsNamed(versionIndependentProgId)) {
        result = RegisterProgId(versionIndependentProgId, clsidText, description);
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
        result = key.Create(classes, clsidText.c_str());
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
    key.SetKeyValue("InprocServer32", path.c_str());
    if (LPCSTR model = ThreadingModel(threadingFlags)) {
        key.SetKeyValue("InprocServer32", model, "ThreadingModel");
    }
    return S_OK;
}
