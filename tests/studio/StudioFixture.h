// A studio in the test process, on the headless display, in a registry of its own (a
// file under a temporary directory) where Quillmoss.so is registered; drive C: of the
// add-in's runs is a directory beside it, made the working directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ide/IDSAddIn.h"
#include "platform/kernel/Types.h"
#include "studio/Studio.h"

namespace studio_test {

class CStudioTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the studio; the add-in is not loaded yet.
    void StartStudio(studio::StudioSetup setup = {});
    studio::CStudio& Studio() { return *m_studio; }
    studio::CStudioApplication& Application() { return m_studio->Application(); }

    // What the studio told and what the add-in called since the last take.
    std::vector<std::string> TakeTold();
    std::vector<std::string> TakeCalls();

    // The files of the add-in's runs that exist in drive C:.
    std::vector<std::string> FilesOfC() const;
    std::string ReadFileOfC(const std::string& name) const;

    std::filesystem::path m_root;
    std::filesystem::path m_c;

private:
    std::filesystem::path m_startDirectory;
    std::vector<std::string> m_told;
    std::unique_ptr<studio::CStudio> m_studio;
};

// The add-in's module loaded and its add-in object made through its class object, for
// the tests that call IDSAddIn themselves.
class CAddInObject {
public:
    CAddInObject();
    ~CAddInObject();
    CAddInObject(const CAddInObject&) = delete;
    CAddInObject& operator=(const CAddInObject&) = delete;

    IDSAddIn* operator->() const { return m_addIn; }
    IDSAddIn* Get() const { return m_addIn; }
    // Releases the add-in object (null afterwards).
    void Release();
    // The module's DllCanUnloadNow.
    HRESULT CanUnloadNow() const;

private:
    HMODULE m_module = nullptr;
    IDSAddIn* m_addIn = nullptr;
};

// The path of Quillmoss.so in the build.
const char* AddInPath();

}  // namespace studio_test
