/*
 * Checks whose state the Afx calls use: the program's by default, another one while
 * AFX_MANAGE_STATE is in scope, and the program's again afterwards. The test module switches
 * inside its own exports, and the tests look at the outcome from the program's side.
 */
#include "platform/mfc/ModuleState.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/kernel/Modules.h"
#include "platform/mfc/String.h"

namespace {

// The cast is unchecked, so Function must match the signature of the export exactly.
template <class Function>
Function Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(GetProcAddress(module, name));
}

TEST(ModuleStateTest, TheProgramsStateByDefault) {
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
    EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandle(nullptr));
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
}

TEST(ModuleStateTest, AModuleRunsItsAppAndLoadsItsOwnResources) {
    HMODULE module = LoadLibrary(TEST_MODULE);
    ASSERT_NE(module, nullptr) << platform::LastLoadError();
    // The module's InitInstance has already run, once, when LoadLibrary returns.
    EXPECT_EQ(Export<int (*)()>(module, "InitCount")(), 1);
    EXPECT_EQ(Export<HINSTANCE (*)()>(module, "ModuleAppInstance")(), module);

    char buffer[64];
    Export<void (*)(char*, int)>(module, "LoadModuleString")(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "the module's string");
    // The switch is undone: the program's own string again.
    CString text;
    ASSERT_TRUE(text.LoadString(1));
    EXPECT_STREQ(text, "the program's string");

    // ExitInstance runs inside FreeLibrary, so its counter has to live here and be handed over
    // beforehand.
    int exits = 0;
    Export<void (*)(int*)>(module, "CountExits")(&exits);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(exits, 1);
}

TEST(ModuleStateTest, TheSwitchIsUndoneWhenItsScopeIsLeftByAnException) {
    AFX_MODULE_STATE other;
    // An address serves as a handle that differs from the program's; it is only compared.
    other.m_hCurrentResourceHandle = reinterpret_cast<HINSTANCE>(&other);
    try {
        AFX_MANAGE_STATE(&other);
        EXPECT_EQ(AfxGetResourceHandle(), reinterpret_cast<HINSTANCE>(&other));
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandle(nullptr));
}

TEST(ModuleStateTest, ObjectsKeepTheModuleLoaded) {
    // 0 is S_OK, the module may go; 1 is S_FALSE, a lock still holds it.
    EXPECT_EQ(AfxDllCanUnloadNow(), 0);
    AfxOleLockApp();
    EXPECT_EQ(AfxDllCanUnloadNow(), 1);
    AfxOleUnlockApp();
    EXPECT_EQ(AfxDllCanUnloadNow(), 0);
}

}  // namespace
