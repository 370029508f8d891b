// Registering type libraries in a registry file of the test's own: the keys written,
// loading by LIBID and version, imports found through the registration, removal, and a
// registry that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "QuillmossGuids.h"
#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"
#include "platform/registry/Registry.h"
#include "tests/platform/com/ComTestSupport.h"

namespace com_test {
namespace {

namespace fs = std::filesystem;

// Registers the add-in's type library in a registry kept for the test and inspects the outcome by
// reading keys, comparing the registry file, or loading by LIBID. Value reads one string under
// HKEY_CLASSES_ROOT and returns nothing when the key or value cannot be read, which is how the
// tests prove absence. Register widens the paths and calls RegisterTypeLib. The fixture loads the
// library from its module, so loading by LIBID is free to fail until a test has registered it.
std::optional<std::string> Value(const std::string& key, const char* name = nullptr) {
    HKEY opened = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Zeroed, so the text is terminated even if the stored value is not, provided it is shorter
    // than the buffer. A value too long for it fails the query and reads as absent.
    char data[512] = {};
    DWORD size = sizeof(data);
    const LONG result =
        RegQueryValueEx(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    // Closed before the result is looked at, so both ways out leave no open key.
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(data);
}

// Keeps a null help directory apart from an empty one: null is passed on as null, and then no
// HELPDIR key is written. The widened strings are locals, which live until the call returns.
HRESULT Register(ITypeLib* library, const fs::path& path, const char* helpDirectory) {
    const std::u16string wide = platform::WideFromNarrow(path.string());
    const std::u16string help =
        platform::WideFromNarrow(helpDirectory == nullptr ? "" : helpDirectory);
    return RegisterTypeLib(library, wide.c_str(),
                           helpDirectory == nullptr ? nullptr : help.c_str());
}

// Sets up the registry of the base class before the library and releases the library before the
// base is torn down.
class RegistrationTest : public CRegistryTest {
protected:
    void SetUp() override {
        CRegistryTest::SetUp();
        ASSERT_EQ(Load(QUILLMOSS_COM_TEST_MODULE, &m_library), S_OK);
    }
    void TearDown() override {
        if (m_library != nullptr) {
            m_library->Release();
        }
        CRegistryTest::TearDown();
    }

    // Loaded from the module file in SetUp and released in TearDown; tests only borrow it.
    ITypeLib* m_library = nullptr;
    // The keys are built from the same GUID constants the library is compiled with, so the tests
    // do not repeat their text.
    const std::string m_libKey = "TypeLib\\" + platform::GuidToString(LIBID_Quillmoss);
    const std::string m_interfaceKey = "Interface\\" + platform::GuidToString(IID_ICommands);
};

TEST_F(RegistrationTest, WritesTheLibraryAndItsDualInterface) {
    ASSERT_EQ(Register(m_library, QUILLMOSS_COM_TEST_MODULE, "/opt/help"), S_OK);
    struct CRow {
        std::string m_key;
        const char* m_name;
        std::string m_value;
    };
    // A null name reads a key's default value. Only the last row asks for a named one, the version
    // beside the LIBID that the interface points to.
    const CRow rows[] = {
        {m_libKey + "\\1.0", nullptr, "QUILLMOSS Developer Studio Add-in"},
        {m_libKey + "\\1.0\\0\\win32", nullptr, QUILLMOSS_COM_TEST_MODULE},
        {m_libKey + "\\1.0\\FLAGS", nullptr, "0"},
        {m_libKey + "\\1.0\\HELPDIR", nullptr, "/opt/help"},
        {m_interfaceKey, nullptr, "ICommands"},
        {m_interfaceKey + "\\ProxyStubClsid32", nullptr, "{00020424-0000-0000-C000-000000000046}"},
        {m_interfaceKey + "\\TypeLib", nullptr, platform::GuidToString(LIBID_Quillmoss)},
        {m_interfaceKey + "\\TypeLib", "Version", "1.0"},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_key);
        EXPECT_EQ(Value(row.m_key, row.m_name), row.m_value);
    }
    // Classes are the module's to register, not the library's.
    EXPECT_EQ(Value("CLSID\\" + platform::GuidToString(CLSID_Commands)), std::nullopt);
}

TEST_F(RegistrationTest, RegisteringTwiceLeavesTheSameFile) {
    ASSERT_EQ(Register(m_library, QUILLMOSS_COM_TEST_MODULE, nullptr), S_OK);
    const std::string once = platform_test::ReadFile(Directory() / "registry.reg");
    ASSERT_EQ(Register(m_library, QUILLMOSS_COM_TEST_MODULE, nullptr), S_OK);
    // The whole text is compared, so a duplicated key or a changed order shows up as well as a
    // changed value.
    EXPECT_EQ(platform_test::ReadFile(Directory() / "registry.reg"), once);
    EXPECT_EQ(Value(m_libKey + "\\1.0\\HELPDIR"), std::nullopt);
}

TEST_F(RegistrationTest, LoadsByLibidAndVersionOnceRegistered) {
    ITypeLib* loaded = nullptr;
    // The same request must fail first; otherwise the success below would not prove that
    // registration made the difference.
    EXPECT_EQ(LoadRegTypeLib(LIBID_Quillmoss, 1, 0, 0x409, &loaded), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(Register(m_library, QUILLMOSS_COM_TEST_MODULE, nullptr), S_OK);
    struct CRow {
        WORD m_major;
        WORD m_minor;
        HRESULT m_expected;
    };
    // Only 1.0 is registered. Asking for 1.1 needs a newer minor version than there is, and 2.0
    // and 0.0 differ in the major version, which has to match.
    const CRow rows[] = {
        {1, 0, S_OK},
        {1, 1, TYPE_E_LIBNOTREGISTERED},
        {2, 0, TYPE_E_LIBNOTREGISTERED},
        {0, 0, TYPE_E_LIBNOTREGISTERED},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.m_major) + "." + std::to_string(row.m_minor));
        EXPECT_EQ(LoadRegTypeLib(LIBID_Quillmoss, row.m_major, row.m_minor, 0x409, &loaded),
                  row.m_expected);
        if (SUCCEEDED(row.m_expected)) {
            // Looks up a member to show that the loaded library is usable, not merely that a
            // pointer came back.
            ITypeInfo* commands = TypeOf(loaded, IID_ICommands);
            EXPECT_EQ(IdOf(commands, "QuillmossCommandMethod"), 1);
            commands->Release();
            loaded->Release();
        }
    }
    // A GUID that is an interface's and not a library's is simply not registered, even though the
    // add-in's library is.
    EXPECT_EQ(LoadRegTypeLib(IID_ICommands, 1, 0, 0, &loaded), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(RegistrationTest, ImportsAreFoundByTheirRegisteredFileName) {
    // The host's library, registered under the file name that the add-in's imports.
    const fs::path shell = Directory() / "devshl.dll";
    // The copy is a bare library file under a module's name; loading it relies on what the file
    // contains, not on its extension.
    fs::copy_file(DataFile("HostShell.tlb"), shell);
    ITypeLib* host = nullptr;
    ASSERT_EQ(Load(shell, &host), S_OK);
    ASSERT_EQ(Register(host, shell, nullptr), S_OK);
    // The registration is stored in the registry, so the import can be found after this object is
    // gone.
    host->Release();

    ITypeInfo* events = TypeOf(m_library, CLSID_ApplicationEvents);
    HREFTYPE reference = 0;
    // The reference is a handle that has meaning only to the type information that gave it, so the
    // next step asks `events` again.
    ASSERT_EQ(events->GetRefTypeOfImplType(0, &reference), S_OK);
    ITypeInfo* imported = nullptr;
    ASSERT_EQ(events->GetRefTypeInfo(reference, &imported), S_OK);
    CBstr name;
    imported->GetDocumentation(MEMBERID_NIL, name.Out(), nullptr, nullptr, nullptr);
    EXPECT_EQ(name.Narrow(), "IApplicationEvents");
    // The name alone could come from a stub; finding a member's id shows that the imported
    // interface can be read.
    EXPECT_EQ(IdOf(imported, "BuildFinish"), 2);
    imported->Release();
    events->Release();

    // The debugger's package is still not registered.
    ITypeInfo* debugger = TypeOf(m_library, CLSID_DebuggerEvents);
    // Getting the reference succeeds without the imported library. It is following the reference
    // that needs the file, and that is where the failure must appear.
    ASSERT_EQ(debugger->GetRefTypeOfImplType(0, &reference), S_OK);
    EXPECT_EQ(debugger->GetRefTypeInfo(reference, &imported), TYPE_E_CANTLOADLIBRARY);
    debugger->Release();
}

TEST_F(RegistrationTest, UnregisteringRemovesTheLibraryAndItsInterfaces) {
    ASSERT_EQ(Register(m_library, QUILLMOSS_COM_TEST_MODULE, nullptr), S_OK);
    ASSERT_EQ(UnRegisterTypeLib(LIBID_Quillmoss, 1, 0, 0x409, SYS_WIN32), S_OK);
    EXPECT_EQ(Value(m_libKey + "\\1.0"), std::nullopt);
    // Version 1.0 was the only one, so the LIBID key itself has to go too and not stay behind
    // empty.
    EXPECT_EQ(Value(m_libKey), std::nullopt);
    EXPECT_EQ(Value(m_interfaceKey), std::nullopt);
    ITypeLib* loaded = nullptr;
    EXPECT_EQ(LoadRegTypeLib(LIBID_Quillmoss, 1, 0, 0x409, &loaded), TYPE_E_LIBNOTREGISTERED);
    // Removing it again finds nothing and says so, instead of reporting success.
    EXPECT_EQ(UnRegisterTypeLib(LIBID_Quillmoss, 1, 0, 0x409, SYS_WIN32), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(RegistrationTest, RegistryThatCannotBeWrittenIsReportedInWords) {
    // A path under /proc where no directory can be made. It is set after SetUp, so the library is
    // already loaded and only the registration meets it.
    setenv("QUILLMOSS_REGISTRY", "/proc/quillmoss/registry.reg", 1);
    EXPECT_EQ(Register(m_library, QUILLMOSS_COM_TEST_MODULE, nullptr), TYPE_E_REGISTRYACCESS);
    IErrorInfo* info = nullptr;
    // The HRESULT says only that the registry failed; the words travel in the thread's error
    // information, which this call takes out.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    CBstr description;
    info->GetDescription(description.Out());
    info->Release();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The system's reason after the key is left open, and the full text is printed on failure.
    EXPECT_EQ(description.Narrow().rfind("registering type library Quillmoss: cannot write "
                                         "HKEY_CLASSES_ROOT\\" +
                                             m_libKey,
                                         0),
              0u)
        << description.Narrow();
}

}  // namespace
}  // namespace com_test
