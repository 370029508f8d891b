/*
 * Runs the platform's loader calls against a small test module and checks what they return and
 * which code they leave in GetLastError. The helpers String and Resource turn a resource into a
 * std::string, so that a test compares it in one line. A test that passes frees every handle it
 * loaded, because the loads are counted and the attach and detach counts make sense only if the
 * module starts out unloaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/Errors.h"
#include "platform/kernel/Modules.h"
#include "platform/kernel/Resources.h"

namespace {

using CountInto = void (*)(int*, int*);

// LoadString returns the characters copied without the NUL, so the buffer is cut to that length; a
// return of 0 gives the empty string. The size includes the NUL: 11 leaves room for the ten
// characters of "the module".
std::string String(HINSTANCE module, UINT id, int size = 256) {
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const int copied = LoadString(module, id, buffer.data(), size);
    buffer.resize(static_cast<std::size_t>(copied));
    return buffer;
}

std::string Resource(HINSTANCE module, WORD id, LPCSTR type) {
    HRSRC found = FindResource(module, MAKEINTRESOURCE(id), type);
    if (found == nullptr) {
        return "<none>";
    }
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return {bytes, SizeofResource(module, found)};
}

TEST(ModulesTest, TheFirstLoadAttachesAndTheLastFreeDetaches) {
    int attaches = 0;
    int detaches = 0;
    // A data-file load does not attach; the counts are taken from the first load on.
    const HMODULE data = LoadLibraryEx(TEST_MODULE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr) << platform::LastLoadError();
    // The counters are handed over before the first attach, which would otherwise go uncounted.
    // They must outlive the last FreeLibrary, which still writes to one of them.
    reinterpret_cast<CountInto>(GetProcAddress(data, "TestModuleCountInto"))(&attaches, &detaches);
    EXPECT_EQ(attaches, 0);

    const HMODULE first = LoadLibrary(TEST_MODULE);
    const HMODULE second = LoadLibrary(TEST_MODULE);
    // All three loads share one handle and are counted together, so the module detaches at the
    // third FreeLibrary and not at the second.
    EXPECT_EQ(first, data);
    EXPECT_EQ(second, data);
    EXPECT_EQ(attaches, 1);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(detaches, 0);
    EXPECT_TRUE(FreeLibrary(data));
    EXPECT_EQ(detaches, 1);

    // One free more than there were loads has to be refused.
    EXPECT_FALSE(FreeLibrary(data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(ModulesTest, ResourcesAreFoundByModuleSoThatIdsDoNotMeet) {
    const HMODULE module = LoadLibrary(TEST_MODULE);
    ASSERT_NE(module, nullptr) << platform::LastLoadError();
    // Both the module and the program have a string 1; a null handle and GetModuleHandle(nullptr)
    // both mean the program.
    EXPECT_EQ(String(module, 1), "from the module");
    EXPECT_EQ(String(nullptr, 1), "from the program");
    EXPECT_EQ(String(GetModuleHandle(nullptr), 1), "from the program");
    EXPECT_EQ(String(module, 2, 11), "the module");
    EXPECT_EQ(String(module, 3), "");
    EXPECT_EQ(Resource(module, 1, "typelib"), "library bytes");
    EXPECT_EQ(Resource(module, 130, RT_DIALOG).substr(0, 20), "# A module's resourc");

    // The two failures differ: the module has dialogs, but none numbered 131, whereas it has no
    // bitmaps at all.
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(131), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(128), RT_BITMAP), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(ModulesTest, TheModuleKnowsItsFileAndItsExports) {
    const HMODULE module = LoadLibrary(TEST_MODULE);
    ASSERT_NE(module, nullptr) << platform::LastLoadError();
    char path[4096];
    EXPECT_GT(GetModuleFileName(module, path, sizeof path), 0U);
    EXPECT_EQ(std::string(path), std::string(TEST_MODULE));
    // A buffer of 5 takes four characters and the NUL. The call then returns the buffer size, not
    // the length copied.
    EXPECT_EQ(GetModuleFileName(module, path, 5), 5U);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(path), std::string(TEST_MODULE).substr(0, 4));

    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(platform::ModuleOf(
                  reinterpret_cast<const void*>(GetProcAddress(module, "TestModuleCountInto"))),
              module);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(ModulesTest, WhatCannotBeLoadedIsToldWithItsReason) {
    struct Case {
        const char* path;
        DWORD error;
    };
    // The second row names this source file, which exists but is no library.
    for (const Case& row :
         {Case{"/nonexistent/library.so", ERROR_MOD_NOT_FOUND},
          Case{__FILE__, ERROR_BAD_EXE_FORMAT}, Case{"", ERROR_INVALID_PARAMETER}}) {
        EXPECT_EQ(LoadLibrary(row.path), nullptr) << row.path;
        EXPECT_EQ(GetLastError(), row.error) << row.path;
        EXPECT_STRNE(platform::LastLoadError(), "") << row.path;
    }
}

}  // namespace
