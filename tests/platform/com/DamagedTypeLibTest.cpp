// Damaged and cut-off libraries: LoadTypeLib gives a TYPE_E code, never a crash, and a
// library that still reads answers every question without reading past its data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"
#include "tests/platform/com/ComTestSupport.h"

namespace com_test {
namespace {

class DamagedTypeLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_original = platform_test::ReadFile(DataFile("Quillmoss.tlb"));
        // The loops below run over the bytes of this file. Were it empty, they would do nothing
        // and the tests would pass without checking anything.
        ASSERT_GT(m_original.size(), 100u);
    }

    // Each call overwrites the same file. The stream is a temporary, so it is closed and flushed
    // before Load opens the path. On success the caller has to release the library.
    HRESULT LoadBytes(const std::string& bytes, ITypeLib** library) {
        const std::filesystem::path path = m_directory.Path() / "damaged.tlb";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return Load(path, library);
    }

    // Asks everything a caller may ask of every type.
    static void Exercise(ITypeLib* library) {
        const UINT count = library->GetTypeInfoCount();
        for (UINT i = 0; i < count; ++i) {
            ITypeInfo* info = nullptr;
            ASSERT_EQ(library->GetTypeInfo(i, &info), S_OK);
            TYPEATTR* attributes = nullptr;
            ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
            // Once a damaged library has loaded, every function its attributes count must be
            // readable. A failed assertion leaves this helper at once but does not stop the test
            // that called it.
            for (UINT f = 0; f < attributes->cFuncs; ++f) {
                FUNCDESC* function = nullptr;
                ASSERT_EQ(info->GetFuncDesc(f, &function), S_OK);
                info->ReleaseFuncDesc(function);
            }
            for (UINT r = 0; r < attributes->cImplTypes; ++r) {
                HREFTYPE reference = 0;
                ITypeInfo* referenced = nullptr;
                // These two calls may fail, since a damaged reference can point to nothing that
                // resolves. A reference that was obtained still has to be released.
                if (SUCCEEDED(info->GetRefTypeOfImplType(r, &reference)) &&
                    SUCCEEDED(info->GetRefTypeInfo(reference, &referenced))) {
                    referenced->Release();
                }
            }
            // Released after both loops, which take their limits from it.
            info->ReleaseTypeAttr(attributes);
            // The result is ignored: the call is there to make the library search its names,
            // whatever the damage did to them.
            IdOf(info, "QuillmossCommandMethod");
            info->Release();
        }
    }

    platform_test::CTempDirectory m_directory;
    std::string m_original;
};

TEST_F(DamagedTypeLibTest, EveryTruncationFailsWithATypeError) {
    // Runs from the empty file to one byte short of the whole, so the intact library is left out.
    for (std::size_t size = 0; size < m_original.size(); ++size) {
        SCOPED_TRACE(size);
        // Starts as a pointer that is not null, so the check below proves that a failed load
        // clears it.
        ITypeLib* library = reinterpret_cast<ITypeLib*>(1);
        // Shorter than the format's mark, the file is no library and no module either.
        const HRESULT expected = size < 4 ? TYPE_E_CANTLOADLIBRARY : TYPE_E_INVDATAREAD;
        ASSERT_EQ(LoadBytes(m_original.substr(0, size), &library), expected);
        EXPECT_EQ(library, nullptr);
    }
}

TEST_F(DamagedTypeLibTest, EveryDamagedByteLoadsCleanlyOrFailsWithATypeError) {
    for (std::size_t at = 0; at < m_original.size(); ++at) {
        SCOPED_TRACE(at);
        std::string damaged = m_original;
        // XOR with 0xFF flips all eight bits, so the byte is sure to change: 0x41 becomes 0xBE.
        // Each pass starts from a fresh copy, so one byte at a time is wrong.
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        ITypeLib* library = nullptr;
        const HRESULT result = LoadBytes(damaged, &library);
        // Some damage leaves a library that still loads. It then has to withstand the full set of
        // questions.
        if (SUCCEEDED(result)) {
            Exercise(library);
            library->Release();
        } else {
            EXPECT_TRUE(result == TYPE_E_INVDATAREAD || result == TYPE_E_UNSUPFORMAT ||
                        result == TYPE_E_CANTLOADLIBRARY)
                << std::hex << result;
        }
    }
}

TEST_F(DamagedTypeLibTest, OtherFormatsAndTrailingBytes) {
    struct CRow {
        const char* m_what;
        std::string m_bytes;
        HRESULT m_expected;
    };
    std::string otherVersion = m_original;
    // Byte 4 comes straight after the four-byte mark. The mark stays intact, so the file is still
    // recognised and is refused for its version instead.
    otherVersion[4] = 2;
    // One surplus byte is enough for refusal, so the data must end exactly where the format says.
    // Text without the mark gives a different code, as it is not taken for a library at all.
    const CRow rows[] = {
        {"a later format version", otherVersion, TYPE_E_UNSUPFORMAT},
        {"a byte after the end", m_original + "x", TYPE_E_INVDATAREAD},
        {"neither a library nor a module", "not a type library at all", TYPE_E_CANTLOADLIBRARY},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_what);
        ITypeLib* library = nullptr;
        EXPECT_EQ(LoadBytes(row.m_bytes, &library), row.m_expected);
        EXPECT_EQ(library, nullptr);
    }
}

}  // namespace
}  // namespace com_test
