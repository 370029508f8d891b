/*
 * Gives the tests the add-in module's exported functions, read access to the class registry and a
 * class factory. CAddinModule loads the module and looks up its exports, which may be called only
 * until Free. The registry helpers open and close their key within each call.
 */
#include "tests/addin/AddinFixture.h"

namespace addin_test {
namespace {

template <class Function>
Function Export(HMODULE module, LPCSTR name) {
    return reinterpret_cast<Function>(GetProcAddress(module, name));
}

}  // namespace

CAddinModule::CAddinModule() : m_module(LoadLibrary(QUILLMOSS_ADDIN)) {
    if (m_module != nullptr) {
        DllCanUnloadNow = Export<DllCanUnloadNowFunction>(m_module, "DllCanUnloadNow");
        DllGetClassObject = Export<DllGetClassObjectFunction>(m_module, "DllGetClassObject");
        DllRegisterServer = Export<DllServerFunction>(m_module, "DllRegisterServer");
        DllUnregisterServer = Export<DllServerFunction>(m_module, "DllUnregisterServer");
    }
}

CAddinModule::~CAddinModule() {
    Free();
}

// The member is cleared first, so a second call, or the destructor after an explicit Free, frees
// nothing and counts as success.
bool CAddinModule::Free() {
    HMODULE module = m_module;
    m_module = nullptr;
    return module == nullptr || FreeLibrary(module) != FALSE;
}

std::string AddinPath() {
    // Resolves links and relative parts; throws when the file does not exist.
    return std::filesystem::canonical(QUILLMOSS_ADDIN).string();
}

std::optional<std::string> ReadValue(const std::string& key, LPCSTR name) {
    HKEY opened = nullptr;
    if (RegOpenKeyEx(AtlClassesRoot(), key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    char value[4096];
    // A value longer than the buffer makes the query fail and reads as absent.
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    LONG result =
        RegQueryValueEx(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS || type != REG_SZ || size == 0) {
        return std::nullopt;
    }
    return std::string(value, size - 1);
}

bool KeyExists(const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyEx(AtlClassesRoot(), key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(opened);
    return true;
}

IClassFactory* AddinTest::Factory() {
    void* out = nullptr;
    // A failed expectation does not end the test, so the caller may get null. Otherwise it owns
    // the reference and must release it.
    EXPECT_EQ(m_addin.DllGetClassObject(CLSID_DSAddIn, IID_IClassFactory, &out), S_OK);
    return static_cast<IClassFactory*>(out);
}

}  // namespace addin_test
