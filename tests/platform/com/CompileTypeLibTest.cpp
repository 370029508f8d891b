// The library compiler (scripts/compile-typelib): what it says about a source it cannot
// compile, and that what it writes for one it can is what LoadTypeLib reads.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com/Com.h"
#include "platform/com/TypeLib.h"
#include "tests/platform/com/ComTestSupport.h"

namespace com_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHead =
    "library Test {913D7DAD-5626-436D-A72D-BF36BFB94722} version 1.0 lcid 0 helpstring \"t\"\n"
    "import \"stdole2.tlb\"\n";

// Each test gets its own scratch folder, where Compile puts the source and the compiler puts its
// library. A second compilation in the same test reuses both file names.
class CompileTypeLibTest : public ::testing::Test {
protected:
    // Compiles `source`; returns the exit status and leaves the messages in `output`.
    int Compile(const std::string& source, std::string* output) {
        // The temporary stream closes at the end of this statement, so the whole source is on disk
        // before the compiler starts.
        std::ofstream(m_directory.Path() / "test.typelib") << source;
        // The pipe carries standard output alone, so standard error is merged into it to catch the
        // messages.
        const std::string command = std::string(QUILLMOSS_PYTHON) + " " + QUILLMOSS_SOURCE +
                                    "/scripts/compile-typelib --output " + Output().string() + " " +
                                    (m_directory.Path() / "test.typelib").string() + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return -1;
        }
        std::array<char, 256> buffer{};
        // A line longer than 255 characters arrives in pieces, which appending joins again.
        // Reading to the end before pclose lets the compiler finish writing.
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            *output += buffer.data();
        }
        const int status = pclose(pipe);
        // An exit status lies between 0 and 255, so -1 stands apart: the pipe did not open, or the
        // process did not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path Output() const { return m_directory.Path() / "test.tlb"; }

    platform_test::CTempDirectory m_directory;
};

TEST_F(CompileTypeLibTest, SourceErrorsNameTheLineAndWriteNothing) {
    struct CRow {
        const char* m_what;
        std::string m_source;
        std::string m_message;
    };
    const std::string iface =
        "interface IA {0ED66AC0-D92B-41AA-8C19-617B3AAF2850} : IDispatch dual\n";
    const CRow rows[] = {
        {"no library line", "import \"stdole2.tlb\"\n",
         "test.typelib:1: the source starts with its library line"},
        {"unknown base",
         std::string(kHead) + "interface IA {0ED66AC0-D92B-41AA-8C19-617B3AAF2850} : IB\nend\n",
         "test.typelib:3: IB is neither declared nor imported"},
        {"base from another library",
         std::string(kHead) + "import \"devshl.dll\" IB\n" +
             "interface IA {0ED66AC0-D92B-41AA-8C19-617B3AAF2850} : IB\nend\n",
         "test.typelib:4: IA derives from IB, which is neither IUnknown, IDispatch nor declared "
         "here"},
        {"dispatch id taken", std::string(kHead) + iface + "method 1 A()\nmethod 1 B()\nend\n",
         "test.typelib:5: B: dispatch id 1 is taken by A"},
        {"unknown parameter type", std::string(kHead) + iface + "method 1 A(float x)\nend\n",
         "test.typelib:4: parameter x: no type float"},
        {"retval not last",
         std::string(kHead) + iface + "method 1 A(retval long* x, long y)\nend\n",
         "test.typelib:4: parameter x: retval is the last parameter, a pointer"},
        {"out-parameter by value", std::string(kHead) + iface + "method 1 A(out long x)\nend\n",
         "test.typelib:4: parameter x: an out-parameter is a pointer"},
        {"no end", std::string(kHead) + iface + "method 1 A()\n", "test.typelib:3: IA has no end"},
        {"class of an unknown interface",
         std::string(kHead) + "coclass C {0ED66AC0-D92B-41AA-8C19-617B3AAF2851}\ndefault IM\nend\n",
         "test.typelib:4: IM is neither declared nor imported"},
        {"damaged GUID", std::string(kHead) + "uuid X {0ED66AC0-D92B}\n",
         "test.typelib:3: {0ED66AC0-D92B} is not a GUID"},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_what);
        // Clears the output path first, so the check that no file exists speaks for this row's
        // compilation.
        fs::remove(Output());
        std::string output;
        EXPECT_EQ(Compile(row.m_source, &output), 1);
        // A search rather than a comparison, since the compiler is given a full path and may print
        // more around the message.
        EXPECT_NE(output.find(row.m_message), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(Output()));
    }
}

TEST_F(CompileTypeLibTest, CompiledParametersAreTheOnesDeclared) {
    std::string output;
    // The help text holds a # and escaped quotes inside its string, then a real comment follows,
    // so the compiler has to tell the two uses of # apart.
    ASSERT_EQ(Compile(std::string(kHead) +
                          "interface IA {0ED66AC0-D92B-41AA-8C19-617B3AAF2850} : IDispatch dual\n"
                          "  method 3 Add(long count, VARIANT_BOOL flag, BSTR text, "
                          "IDispatch* object, in out BSTR* both, out retval IDispatch** result)"
                          " helpstring \"adds # \\\"one\\\" caf\xC3\xA9\"  # a comment\n"
                          "end\n",
                      &output),
              0)
        << output;
    ITypeLib* library = nullptr;
    ASSERT_EQ(Load(Output(), &library), S_OK);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(library->GetTypeInfo(0, &info), S_OK);
    FUNCDESC* function = nullptr;
    ASSERT_EQ(info->GetFuncDesc(0, &function), S_OK);
    EXPECT_EQ(function->memid, 3);
    // Stops the test unless there are six parameters, because the loop below reads six entries.
    ASSERT_EQ(function->cParams, 6);
    // One pointer level becomes VT_BYREF: BSTR* is VT_BSTR with that flag. IDispatch* is already
    // VT_DISPATCH by itself, so it takes IDispatch** to add the flag. A parameter with no
    // direction word counts as an in-parameter.
    const ELEMDESC expected[] = {
        {VT_I4, PARAMFLAG_FIN},
        {VT_BOOL, PARAMFLAG_FIN},
        {VT_BSTR, PARAMFLAG_FIN},
        {VT_DISPATCH, PARAMFLAG_FIN},
        {VT_BSTR | VT_BYREF, PARAMFLAG_FIN | PARAMFLAG_FOUT},
        {VT_DISPATCH | VT_BYREF, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(function->lprgelemdescParam[i].vt, expected[i].vt);
        EXPECT_EQ(function->lprgelemdescParam[i].wParamFlags, expected[i].wParamFlags);
    }
    // The description goes back to the type information that supplied it, so this must come before
    // info is released.
    info->ReleaseFuncDesc(function);
    CBstr help;
    // The 3 is the dispatch id of Add, not an index. Null is passed for the answers that are not
    // wanted.
    ASSERT_EQ(info->GetDocumentation(3, nullptr, help.Out(), nullptr, nullptr), S_OK);
    EXPECT_EQ(help.Narrow(), "adds # \"one\" caf\xC3\xA9");
    info->Release();
    library->Release();
}

}  // namespace
}  // namespace com_test
