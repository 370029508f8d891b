// DllRegisterServer and DllUnregisterServer in a registry of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com/Com.h"
#include "tests/addin/AddinFixture.h"

namespace addin_test {
namespace {

const std::string kProgId = "Quillmoss.DSAddIn.1";
const std::string kIndependentProgId = "QUILLMOSS Developer Studio Add-in";
const std::string kClassDescription = "Quillmoss Add-In";

std::string ClassKey() {
    return "CLSID\\" + platform::GuidToString(CLSID_DSAddIn);
}

std::string TypeLibKey() {
    return "TypeLib\\" + platform::GuidToString(LIBID_Quillmoss) + "\\1.0";
}

using RegistrationTest = AddinTest;

TEST_F(RegistrationTest, WritesTheClassEntriesTheDescriptionAndTheTypeLibrary) {
    ASSERT_EQ(m_addin.DllRegisterServer(), S_OK);
    const std::string clsid = platform::GuidToString(CLSID_DSAddIn);
    const struct {
        std::string key;
        LPCSTR name;
        std::string value;
    } expected[] = {
        {kProgId, nullptr, kClassDescription},
        {kProgId + "\\CLSID", nullptr, clsid},
        {kIndependentProgId, nullptr, kClassDescription},
        {kIndependentProgId + "\\CLSID", nullptr, clsid},
        {ClassKey(), nullptr, kClassDescription},
        {ClassKey() + "\\ProgID", nullptr, kProgId},
        {ClassKey() + "\\VersionIndependentProgID", nullptr, kIndependentProgId},
        {ClassKey() + "\\InprocServer32", nullptr, AddinPath()},
        {ClassKey() + "\\InprocServer32", "ThreadingModel", "both"},
        {ClassKey() + "\\Description", nullptr,
         "Determines the cyclometric complexity value of the selected function and shows the "
         "corresponding graph."},
        {TypeLibKey(), nullptr, "QUILLMOSS Developer Studio Add-in"},
        {TypeLibKey() + "\\0\\win32", nullptr, AddinPath()},
        {TypeLibKey() + "\\HELPDIR", nullptr, std::filesystem::path(AddinPath()).parent_path()},
    };
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.key + " " + (entry.name == nullptr ? "@" : entry.name));
        // A missing key or value reads as an empty optional, which equals no string, so it fails
        // here just as a wrong value does.
        EXPECT_EQ(ReadValue(entry.key, entry.name), entry.value);
    }
}

TEST_F(RegistrationTest, RegisteringTwiceLeavesTheSameFile) {
    ASSERT_EQ(m_addin.DllRegisterServer(), S_OK);
    // The whole text is compared, so a doubled entry or a changed order would show as well as a
    // changed value.
    const std::string once = m_registry.Text();
    ASSERT_EQ(m_addin.DllRegisterServer(), S_OK);
    EXPECT_EQ(m_registry.Text(), once);
}

TEST_F(RegistrationTest, UnregisteringRemovesTheClassEntriesAndKeepsTheTypeLibrary) {
    ASSERT_EQ(m_addin.DllRegisterServer(), S_OK);
    EXPECT_EQ(m_addin.DllUnregisterServer(), S_OK);
    for (const std::string& key : {kProgId, kIndependentProgId, ClassKey()}) {
        EXPECT_FALSE(KeyExists(key)) << key;
    }
    EXPECT_FALSE(KeyExists(ClassKey() + "\\Description"));
    EXPECT_EQ(ReadValue(TypeLibKey() + "\\0\\win32"), AddinPath());
    const std::string text = m_registry.Text();
    // The bracket limits the search to key lines. The type library, which stays, has the same
    // words as its default value, so a search for the name alone would find them there.
    EXPECT_EQ(text.find(kIndependentProgId + "]"), std::string::npos) << text;
    EXPECT_EQ(text.find(platform::GuidToString(CLSID_DSAddIn)), std::string::npos) << text;
}

TEST_F(RegistrationTest, RegisterAndUnregisterCyclesAreByteStable) {
    ASSERT_EQ(m_addin.DllRegisterServer(), S_OK);
    const std::string registered = m_registry.Text();
    ASSERT_EQ(m_addin.DllUnregisterServer(), S_OK);
    // This is not an empty registry: the type library entries are still in it. So the first
    // registration starts from nothing and the later ones from this text, and both must give the
    // same bytes.
    const std::string unregistered = m_registry.Text();
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_EQ(m_addin.DllRegisterServer(), S_OK);
        EXPECT_EQ(m_registry.Text(), registered) << "cycle " << cycle;
        ASSERT_EQ(m_addin.DllUnregisterServer(), S_OK);
        EXPECT_EQ(m_registry.Text(), unregistered) << "cycle " << cycle;
    }
}

TEST_F(RegistrationTest, UnregisteringWhatIsNotThereSucceeds) {
    // The first call runs before anything was registered, the last one after the entries are
    // already gone; a missing key must not count as a failure in either.
    EXPECT_EQ(m_addin.DllUnregisterServer(), S_OK);
    ASSERT_EQ(m_addin.DllRegisterServer(), S_OK);
    ASSERT_EQ(m_addin.DllUnregisterServer(), S_OK);
    EXPECT_EQ(m_addin.DllUnregisterServer(), S_OK);
}

// Keys under the class key that someone else added go with it.
TEST_F(RegistrationTest, UnregisteringRemovesSubkeysAtAnyDepth) {
    ASSERT_EQ(m_addin.DllRegisterServer(), S_OK);
    HKEY added = nullptr;
    // One call creates all three levels below the class key, so removal has to work down through
    // subkeys that registration did not write.
    ASSERT_EQ(
        RegCreateKeyEx(AtlClassesRoot(), (ClassKey() + "\\Extra\\Deeper\\Deepest").c_str(), 0,
                       nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &added, nullptr),
        ERROR_SUCCESS);
    // Closed first, so that this handle to the deepest key is not open while the tree is removed.
    RegCloseKey(added);
    ASSERT_EQ(m_addin.DllUnregisterServer(), S_OK);
    EXPECT_FALSE(KeyExists(ClassKey()));
}

TEST_F(RegistrationTest, ACorruptRegistryFileStopsRegistrationAndStaysAsItWas) {
    // The key line has no closing bracket, which is what makes the file unreadable as a registry.
    const std::string corrupt = "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Broken\n";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // module is asked to register.
    std::ofstream(m_registry.File(), std::ios::binary) << corrupt;
    EXPECT_EQ(m_addin.DllRegisterServer(), HRESULT_FROM_WIN32(ERROR_BADDB));
    // A file that could not be parsed must not be replaced by new entries, which would lose what
    // it held.
    EXPECT_EQ(m_registry.Text(), corrupt);
    // Unregistration reports success even here, yet must leave the file alone.
    EXPECT_EQ(m_addin.DllUnregisterServer(), S_OK);
    EXPECT_EQ(m_registry.Text(), corrupt);
}

}  // namespace
}  // namespace addin_test
