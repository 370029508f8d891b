#include "addin/Quillmoss.h"

#include "addin/DSAddIn.h"
#include "addin/Guids.h"
#include "addin/Resource.h"
#include "platform/atl/GuidText.h"
#include "platform/atl/Module.h"
#include "platform/atl/ObjectMap.h"
#include "platform/atl/RegKey.h"
#include "platform/com/Com.h"
#include "platform/kernel/Resources.h"
#include "platform/mfc/ModuleState.h"
#include "platform/registry/Registry.h"

CComModule _Module;  // NOLINT(bugprone-reserved-identifier): the name the templates use

namespace {

CQuillmossApp theApp;

BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_DSAddIn, CDSAddIn)
END_OBJECT_MAP()

// Bytes of the Description text read from the resources.
constexpr int kDescriptionSize = 256;

// HKEY_CLASSES_ROOT\CLSID\{CLSID}\Description, whose default value is the longer
// description of the add-in.
HRESULT RegisterDescription() {
    CRegKey classes;
    LONG result = classes.Open(AtlClassesRoot(), "CLSID");
    CRegKey key;
    if (result == ERROR_SUCCESS) {
        result = key.Open(classes, CGuidText(CLSID_DSAddIn).Text(), KEY_ALL_ACCESS);
    }
    if (result == ERROR_SUCCESS) {
        char description[kDescriptionSize] = "";
        LoadString(AfxGetResourceHandle(), IDS_QUILLMOSS_DESCRIPTION, description,
                   kDescriptionSize);
        result = key.SetKeyValue("Description", description);
    }
    return HRESULT_FROM_WIN32(result);
}

}  // namespace

BOOL CQuillmossApp::InitInstance() {
    _Module.Init(ObjectMap, m_hInstance);
    return CWinApp::InitInstance();
}

int CQuillmossApp::ExitInstance() {
    _Module.Term();
    return CWinApp::ExitInstance();
}

// The module's exports, in the order of their ordinals on the platform. Each one runs with
// this module's state current, so that resources come from this module.

// S_OK when no object of the module is alive, so that the module may be unloaded.
extern "C" HRESULT DllCanUnloadNow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxDllCanUnloadNow() == S_OK && _Module.GetLockCount() == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return _Module.GetClassObject(clsid, iid, out);
}

// The class's entries and the type library, then the Description key; the first failure
// stops it, and what was written stays.
extern "C" HRESULT DllRegisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HRESULT result = _Module.RegisterServer(TRUE);
    if (FAILED(result)) {
        return result;
    }
    return RegisterDescription();
}

// The type library stays registered.
extern "C" HRESULT DllUnregisterServer() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return _Module.UnregisterServer();
}
