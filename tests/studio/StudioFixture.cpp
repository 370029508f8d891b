/*
 * Gives each test its own temporary directory, registry file and working directory, registers the
 * add-in there and takes all of it down afterwards. A test starts the studio itself; the lines it
 * tells gather in the fixture and the add-in's calls in the application, until a take empties
 * them. CAddInObject goes round the studio: it loads the module, makes the add-in through the
 * class factory and checks on destruction that the module could be unloaded.
 */
#include "tests/studio/StudioFixture.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "addin/Guids.h"
#include "platform/atl/Module.h"
#include "platform/kernel/Modules.h"
#include "platform/user/Headless.h"

// The test program's module object, which the studio's objects lock.
CComModule _Module;  // NOLINT(bugprone-reserved-identifier): the name the templates use

namespace studio_test {

const char* AddInPath() {
    return QUILLMOSS_ADDIN;
}

void CStudioTest::SetUp() {
    // mkdtemp writes the final name over the six X characters, so it needs a writable string,
    // which then holds the path.
    std::string pattern = (std::filesystem::temp_directory_path() / "studio-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    m_c = m_root / "c";
    std::filesystem::create_directory(m_c);
    // Set before the add-in registers itself below, so that the registration lands in this test's
    // file.
    setenv("QUILLMOSS_REGISTRY", (m_root / "registry.reg").c_str(), 1);
    m_startDirectory = std::filesystem::current_path();
    std::filesystem::current_path(m_c);
    platform::headless::Use();

    HMODULE module = LoadLibrary(AddInPath());
    ASSERT_NE(module, nullptr) << platform::LastLoadError();
    const auto registerServer =
        reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_EQ(registerServer(), S_OK);
    // The module was needed only to register it, so the fixture keeps no hold on it.
    FreeLibrary(module);
}

void CStudioTest::TearDown() {
    // The studio goes first, while its registry and directory still exist. The working directory
    // is then moved out of the tree before the tree is removed.
    m_studio.reset();
    std::filesystem::current_path(m_startDirectory);
    std::filesystem::remove_all(m_root);
    unsetenv("QUILLMOSS_REGISTRY");
}

void CStudioTest::StartStudio(studio::StudioSetup setup) {
    // On a second call the new studio is constructed before the assignment destroys the old one.
    // Lines already told stay in m_told, which both studios write to.
    m_studio = std::make_unique<studio::CStudio>(
        [this](const std::string& line) { m_told.push_back(line); }, std::move(setup));
    ASSERT_EQ(m_studio->Start(), "");
}

std::vector<std::string> CStudioTest::TakeTold() {
    return std::exchange(m_told, {});
}

std::vector<std::string> CStudioTest::TakeCalls() {
    // Copied before the clearing, which would otherwise empty the result too.
    std::vector<std::string> calls = Application().Calls();
    Application().ClearCalls();
    return calls;
}

std::vector<std::string> CStudioTest::FilesOfC() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_c)) {
        files.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no particular order, so the names are sorted to be comparable
    // with a fixed list.
    std::sort(files.begin(), files.end());
    return files;
}

std::string CStudioTest::ReadFileOfC(const std::string& name) const {
    std::ifstream file(m_c / name, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened reads as an empty string, not as a failure.
    bytes << file.rdbuf();
    return bytes.str();
}

CAddInObject::CAddInObject() {
    m_module = LoadLibrary(AddInPath());
    if (m_module == nullptr) {
        // A constructor cannot use the ASSERT macros, so it records the failure and returns with
        // both pointers null.
        ADD_FAILURE() << platform::LastLoadError();
        return;
    }
    const auto getClassObject = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(
        GetProcAddress(m_module, "DllGetClassObject"));
    IClassFactory* factory = nullptr;
    EXPECT_EQ(getClassObject(CLSID_DSAddIn, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    if (factory != nullptr) {
        EXPECT_EQ(
            factory->CreateInstance(nullptr, IID_IDSAddIn, reinterpret_cast<void**>(&m_addIn)),
            S_OK);
        factory->Release();
    }
}

CAddInObject::~CAddInObject() {
    // The add-in's reference must go before the check below, and the check before FreeLibrary,
    // since it calls into the module.
    Release();
    if (m_module != nullptr) {
        EXPECT_EQ(CanUnloadNow(), S_OK) << "an object of the add-in is still alive";
        FreeLibrary(m_module);
    }
}

void CAddInObject::Release() {
    if (m_addIn != nullptr) {
        m_addIn->Release();
        // Cleared so that the destructor does not release again what a test has released already.
        m_addIn = nullptr;
    }
}

HRESULT CAddInObject::CanUnloadNow() const {
    const auto canUnloadNow =
        reinterpret_cast<HRESULT (*)()>(GetProcAddress(m_module, "DllCanUnloadNow"));
    return canUnloadNow();
}

}  // namespace studio_test
