// The add-in module as a host sees it: Quillmoss.so loaded with the kernel's LoadLibrary
// (so that its entry runs InitInstance), its four exports, and a registry of its own in a
// temporary file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// The GUIDs as the library source gives them, generated at build time: the module must
// register and answer these.
#include "QuillmossGuids.h"
#include "platform/atl/RegKey.h"
#include "platform/com/Com.h"
#include "platform/kernel/Modules.h"
#include "platform/registry/Registry.h"
#include "tests/platform/TempDirectory.h"

namespace addin_test {

using DllCanUnloadNowFunction = HRESULT (*)();
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID clsid, REFIID iid, void** out);
using DllServerFunction = HRESULT (*)();

// The registry file, named in QUILLMOSS_REGISTRY for as long as it lives.
class CTempRegistry {
public:
    CTempRegistry() : m_file(m_directory.Path() / "registry.reg") {
        setenv("QUILLMOSS_REGISTRY", m_file.c_str(), 1);
    }
    ~CTempRegistry() { unsetenv("QUILLMOSS_REGISTRY"); }
    CTempRegistry(const CTempRegistry&) = delete;
    CTempRegistry& operator=(const CTempRegistry&) = delete;

    const std::filesystem::path& File() const { return m_file; }
    std::string Text() const { return platform_test::ReadFile(m_file); }

private:
    platform_test::CTempDirectory m_directory;
    std::filesystem::path m_file;
};

// Quillmoss.so, loaded for the life of the object.
class CAddinModule {
public:
    CAddinModule();
    ~CAddinModule();
    CAddinModule(const CAddinModule&) = delete;
    CAddinModule& operator=(const CAddinModule&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    // Unloads the module now; false when FreeLibrary fails.
    bool Free();

    DllCanUnloadNowFunction DllCanUnloadNow = nullptr;
    DllGetClassObjectFunction DllGetClassObject = nullptr;
    DllServerFunction DllRegisterServer = nullptr;
    DllServerFunction DllUnregisterServer = nullptr;

private:
    HMODULE m_module = nullptr;
};

// The module's file as the registry should name it.
std::string AddinPath();

// The string value `name` (null: the default value) of HKEY_CLASSES_ROOT\<key>; none
// when the key or the value is missing.
std::optional<std::string> ReadValue(const std::string& key, LPCSTR name = nullptr);
bool KeyExists(const std::string& key);

class AddinTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_addin.Loaded()) << platform::LastLoadError(); }

    IClassFactory* Factory();

    CTempRegistry m_registry;
    CAddinModule m_addin;
};

}  // namespace addin_test
