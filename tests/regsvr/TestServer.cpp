// A COM server library in miniature: its registration writes a class, its ProgID, a type
// library and an interface that name the library's own file, and removes them again.
#include <string>

#include "platform/com/HResult.h"
#include "platform/kernel/Modules.h"
#include "platform/registry/Registry.h"

namespace {

// Registers and unregisters itself through the two functions a registration tool calls in a loaded
// library. DllRegisterServer finds the library's own path with OwnPath and writes a table of
// entries through SetDefault; DllUnregisterServer removes the four top keys of those entries with
// DeleteTree. Both build their keys from the constants here, so what one writes the other finds.
constexpr const char* kClsid = "{6A1E2B3C-4D5E-4F60-8172-93A4B5C6D7E8}";
constexpr const char* kLibid = "{7B2F3C4D-5E6F-4071-8283-A4B5C6D7E8F9}";
constexpr const char* kIid = "{8C304D5E-6F70-4182-9394-B5C6D7E8F90A}";
constexpr const char* kProgId = "QuillmossTest.Server.1";

// Creates the key, with any missing parents, and sets one of its values: the default one when
// `name` is null, otherwise the named one.
LONG SetDefault(const std::string& path, const char* name, const std::string& value) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                 nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS) {
        result = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }
    return result;
}

// Deletes a key with everything below it, as registration code does: subkey 0 until none.
void DeleteTree(HKEY parent, const std::string& path) {
    HKEY key = nullptr;
    // A key that is not there is no error, so unregistering twice does no harm.
    if (RegOpenKeyEx(parent, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return;
    }
    char name[256];
    DWORD size = sizeof name;
    while (RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        DeleteTree(key, name);
        // RegEnumKeyEx replaces the buffer size with the length of the name it found. Without this
        // reset, a longer next name would not fit and the loop would end early.
        size = sizeof name;
    }
    RegCloseKey(key);
    // Comes last because RegDeleteKey refuses a key that still has subkeys.
    RegDeleteKey(parent, path.c_str());
}

std::string OwnPath() {
    // The address of a function in this library picks out its module; a null module would give the
    // path of the running program instead.
    char path[4096];
    const DWORD length = GetModuleFileName(
        platform::ModuleOf(reinterpret_cast<const void*>(&OwnPath)), path, sizeof path);
    return std::string(path, length);
}

}  // namespace

extern "C" HRESULT DllRegisterServer() {
    const std::string path = OwnPath();
    const std::string clsid = std::string("CLSID\\") + kClsid;
    const std::string library = std::string("TypeLib\\") + kLibid + "\\1.0";
    const std::string interface = std::string("Interface\\") + kIid;
    const struct {
        std::string m_key;
        const char* m_name;
        std::string m_value;
    } entries[] = {
        {kProgId, nullptr, "Regsvr test server"},
        {std::string(kProgId) + "\\CLSID", nullptr, kClsid},
        {clsid, nullptr, "Regsvr test server"},
        {clsid + "\\InprocServer32", nullptr, path},
        {clsid + "\\InprocServer32", "ThreadingModel", "both"},
        {library, nullptr, "Regsvr test library"},
        {library + "\\0\\win32", nullptr, path},
        {interface, nullptr, "ITest"},
        {interface + "\\TypeLib", nullptr, kLibid},
    };
    // Stops at the first failure; entries written before it stay.
    for (const auto& entry : entries) {
        const LONG result = SetDefault(entry.m_key, entry.m_name, entry.m_value);
        if (result != ERROR_SUCCESS) {
            // Error 5, for example, becomes 0x80070005.
            return HRESULT_FROM_WIN32(result);
        }
    }
    return S_OK;
}

extern "C" HRESULT DllUnregisterServer() {
    // The library is removed from its identifier down, not from `\1.0`, so no empty parent key
    // remains.
    for (const std::string& key :
         {std::string(kProgId), std::string("CLSID\\") + kClsid, std::string("TypeLib\\") + kLibid,
          std::string("Interface\\") + kIid}) {
        DeleteTree(HKEY_CLASSES_ROOT, key);
    }
    return S_OK;
}
