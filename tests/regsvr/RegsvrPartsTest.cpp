// The pieces of quillmoss-regsvr: results in words, and the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/Errors.h"
#include "regsvr/HResultText.h"
#include "regsvr/RegsvrOptions.h"

namespace {

// Two tables drive two tests: one calls DescribeHResult on result codes, the other
// ParseRegsvrOptions on argument lists. Each row holds an input and what should come back, so a
// new case is one more row. Nothing is loaded or registered here; both functions are called
// directly in the test process.
struct CResultRow {
    HRESULT m_result;
    const char* m_text;
};

// The two rows before the last have the failure bit set but no known text, so the number stands
// alone.
const CResultRow kResultRows[] = {
    {static_cast<HRESULT>(0x80070005), "0x80070005 (access denied)"},
    {E_OUTOFMEMORY, "0x8007000E (out of memory)"},
    {E_FAIL, "0x80004005 (unspecified failure)"},
    {HRESULT_FROM_WIN32(ERROR_DISK_FULL), "0x80070070 (disk full)"},
    {HRESULT_FROM_WIN32(ERROR_CANTWRITE), "0x800703F5 (the registry cannot be written)"},
    {TYPE_E_REGISTRYACCESS, "0x8002801C (the type library could not be registered)"},
    {static_cast<HRESULT>(0x80071234), "0x80071234"},
    {static_cast<HRESULT>(0x80040999), "0x80040999"},
    // A success code is no system error, whatever its low bits say.
    {0x00070005, "0x00070005"},
};

TEST(RegsvrPartsTest, ResultsAreToldInWords) {
    for (const CResultRow& row : kResultRows) {
        EXPECT_EQ(regsvr::DescribeHResult(row.m_result), row.m_text);
    }
}

// When m_parsed is false, the flags and m_path are not compared.
struct COptionsRow {
    std::vector<const char*> m_arguments;
    bool m_parsed;
    bool m_unregister;
    bool m_silent;
    bool m_list;
    const char* m_path;
};

const COptionsRow kOptionsRows[] = {
    {{"a.so"}, true, false, false, false, "a.so"},
    {{"-u", "-s", "a.so"}, true, true, true, false, "a.so"},
    {{"--unregister", "--silent", "a.so"}, true, true, true, false, "a.so"},
    {{"a.so", "-u"}, true, true, false, false, "a.so"},
    {{"--list", "a.so"}, true, false, false, true, "a.so"},
    {{"--", "-u"}, true, false, false, false, "-u"},
    {{"-"}, true, false, false, false, "-"},
    {{"--list", "-s", "a.so"}, false, false, true, true, "a.so"},
    {{"-q", "a.so"}, false, false, false, false, ""},
    {{}, false, false, false, false, ""},
};

TEST(RegsvrPartsTest, TheCommandLineIsRead) {
    for (const COptionsRow& row : kOptionsRows) {
        // Parsing expects the program name at index 0, as main would get it.
        std::vector<const char*> argv = {"quillmoss-regsvr"};
        argv.insert(argv.end(), row.m_arguments.begin(), row.m_arguments.end());
        // The row without arguments has no argv[1] to name it by.
        SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
        regsvr::CRegsvrOptions options;
        std::string error;
        EXPECT_EQ(
            regsvr::ParseRegsvrOptions(static_cast<int>(argv.size()), argv.data(), options, error),
            row.m_parsed)
            << error;
        // Error text must be there exactly when parsing fails: a successful parse leaves it empty.
        EXPECT_EQ(error.empty(), row.m_parsed);
        if (row.m_parsed) {
            EXPECT_EQ(options.m_unregister, row.m_unregister);
            EXPECT_EQ(options.m_silent, row.m_silent);
            EXPECT_EQ(options.m_list, row.m_list);
            EXPECT_EQ(options.m_path, row.m_path);
        }
    }
}

}  // namespace
