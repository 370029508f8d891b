// The faults the studio tells in one line and goes on after: an add-in that is not
// registered, a registry entry naming a missing or a foreign library, an add-in that
// refuses the connection, a command that no add-in registered.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/registry/Registry.h"
#include "tests/studio/StudioFixture.h"

namespace studio_test {
namespace {

constexpr const char* kFakeClsid = "{0B0E8F1C-3C55-4E4B-9E0B-6D1F2B7C9A10}";

// Registers ProgID "Fake.AddIn" for a class whose module is `library`.
void RegisterFake(const std::string& library) {
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "Fake.AddIn\\CLSID", REG_SZ, kFakeClsid, 0),
              ERROR_SUCCESS);
    const std::string server = std::string("CLSID\\") + kFakeClsid + "\\InprocServer32";
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, server.c_str(), REG_SZ, library.c_str(), 0),
              ERROR_SUCCESS);
}

struct FaultRow {
    const char* name;
    std::function<void(studio::CStudioApplication&)> prepare;
    std::function<std::string(studio::CStudio&)> act;
    std::string problem;
};

class FaultsTest : public CStudioTest {};

TEST_F(FaultsTest, EachFaultIsOneLineAndTheStudioGoesOn) {
    const std::string fakeName = "add-in 'Fake.AddIn'";
    const FaultRow rows[] = {
        {"not registered", [](studio::CStudioApplication&) {},
         [](studio::CStudio& ide) { return ide.Load("No.Such.AddIn"); },
         "add-in 'No.Such.AddIn' is not registered (no HKEY_CLASSES_ROOT\\No.Such.AddIn\\CLSID)"},
        {"a missing library",
         [](studio::CStudioApplication&) { RegisterFake("/nowhere/Missing.so"); },
         [](studio::CStudio& ide) { return ide.Load("Fake.AddIn"); },
         fakeName + ": cannot load '/nowhere/Missing.so': "},
        {"a foreign library", [](studio::CStudioApplication&) { RegisterFake(QUILLMOSS_KERNEL); },
         [](studio::CStudio& ide) { return ide.Load("Fake.AddIn"); },
         fakeName + ": '" + QUILLMOSS_KERNEL +
             "' is not an add-in module (it has no DllCanUnloadNow)"},
        {"a refused connection",
         [](studio::CStudioApplication& application) {
             application.m_faults.refuseCommands = true;
         },
         [](studio::CStudio& ide) { return ide.Load(""); },
         "add-in 'Quillmoss.DSAddIn.1' refused the connection"},
        {"a command nobody registered", [](studio::CStudioApplication&) {},
         [](studio::CStudio& ide) { return ide.Run("NoSuchCommand"); },
         "no add-in registered the command 'NoSuchCommand'"},
    };
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        StartStudio();
        row.prepare(Application());
        const std::string problem = row.act(Studio());
        EXPECT_EQ(problem.substr(0, row.problem.size()), row.problem) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos);
        EXPECT_FALSE(Studio().AddIn().IsLoaded());
        // The studio goes on: the add-in loads and its command runs.
        Application().m_faults = {};
        ASSERT_EQ(Studio().Load(""), "");
        EXPECT_EQ(Studio().Run("QuillmossCommand"), "");
        ASSERT_EQ(Studio().Unload(), "");
    }
}

}  // namespace
}  // namespace studio_test
