// Where LoadTypeLib finds a library: a module's "TYPELIB" resource 1, the ".tlb" file
// beside a module that has none, a library file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "QuillmossGuids.h"
#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"
#include "tests/platform/com/ComTestSupport.h"

namespace com_test {
namespace {

namespace fs = std::filesystem;

// Checks which file LoadTypeLib ends up reading for a given path. The tests load a module that
// carries the library, then lay out modules and .tlb files in a temporary directory and load by
// path. IsAddInLibrary decides whether the right library came back by comparing its LIBID, so a
// load that succeeds on the wrong file still fails the test. A library that was loaded is released
// by the test that asked for it.
bool IsAddInLibrary(ITypeLib* library) {
    TLIBATTR* attributes = nullptr;
    if (FAILED(library->GetLibAttr(&attributes))) {
        return false;
    }
    const bool same = IsEqualGUID(attributes->guid, LIBID_Quillmoss);
    library->ReleaseTLibAttr(attributes);
    return same;
}

class LoadTypeLibTest : public ::testing::Test {
protected:
    // Copies a file into the test's directory under a new name and returns where it went; an
    // existing file of that name is replaced.
    fs::path Place(const fs::path& from, const char* name) {
        fs::path to = m_directory.Path() / name;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return to;
    }

    platform_test::CTempDirectory m_directory;
};

TEST_F(LoadTypeLibTest, ModuleResourceComesFirst) {
    ITypeLib* library = nullptr;
    ASSERT_EQ(Load(QUILLMOSS_COM_TEST_MODULE, &library), S_OK);
    EXPECT_TRUE(IsAddInLibrary(library));
    library->Release();
}

TEST_F(LoadTypeLibTest, FallsBackToTheTlbBesideTheModule) {
    // kCutOff writes only the first half of a valid library, so the file is found but cannot be
    // read as one.
    enum class Tlb { kNone, kAddIn, kCutOff };
    struct CRow {
        const char* m_what;
        const char* m_module;  // a copy of the resource-less module, when not null
        Tlb m_tlb;             // what lies beside it as the .tlb
        const char* m_path;
        HRESULT m_expected;
    };
    const CRow rows[] = {
        {"module without the resource", "Plain.so", Tlb::kAddIn, "Plain.so", S_OK},
        {"no such module", nullptr, Tlb::kAddIn, "Missing.dll", S_OK},
        {"path without extension", nullptr, Tlb::kAddIn, "Bare", S_OK},
        {"neither", "Plain.so", Tlb::kNone, "Plain.so", TYPE_E_CANTLOADLIBRARY},
        {"nothing at all", nullptr, Tlb::kNone, "Missing.dll", TYPE_E_CANTLOADLIBRARY},
        {"the .tlb is damaged", "Plain.so", Tlb::kCutOff, "Plain.so", TYPE_E_INVDATAREAD},
    };
    const std::string addIn = platform_test::ReadFile(DataFile("Quillmoss.tlb"));
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_what);
        // Each row starts from an empty directory. A .tlb left by an earlier row would make the
        // "neither" case load.
        for (const fs::directory_entry& entry : fs::directory_iterator(m_directory.Path())) {
            fs::remove(entry.path());
        }
        if (row.m_module != nullptr) {
            Place(QUILLMOSS_COM_TEST_PLAIN, row.m_module);
        }
        // Follows the rule under test: "Plain.so" becomes "Plain.tlb", and "Bare" gains the
        // extension as "Bare.tlb".
        const fs::path tlb = fs::path(m_directory.Path() / row.m_path).replace_extension(".tlb");
        if (row.m_tlb != Tlb::kNone) {
            // The stream is a temporary, closed at the end of this statement, so the bytes are
            // written out before Load opens the file.
            std::ofstream(tlb, std::ios::binary)
                << (row.m_tlb == Tlb::kAddIn ? addIn : addIn.substr(0, addIn.size() / 2));
        }
        ITypeLib* library = nullptr;
        ASSERT_EQ(Load(m_directory.Path() / row.m_path, &library), row.m_expected);
        // A damaged .tlb must give TYPE_E_INVDATAREAD, distinct from the code for no library at
        // all; only a success leaves something to release.
        if (SUCCEEDED(row.m_expected)) {
            EXPECT_TRUE(IsAddInLibrary(library));
            library->Release();
        }
    }
}

TEST_F(LoadTypeLibTest, ArgumentsThatNameNothing) {
    ITypeLib* library = nullptr;
    EXPECT_EQ(LoadTypeLib(nullptr, &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLib(u"", &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLib(u"/nonexistent/Quillmoss.tlb", &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLib(u"/nonexistent/Quillmoss.tlb", nullptr), E_POINTER);
    // The pointer began as null, so this shows that none of the failed calls stored anything in
    // it.
    EXPECT_EQ(library, nullptr);
}

}  // namespace
}  // namespace com_test
