// The registry file's text: its exact form, the same bytes for the same entries, what the
// reader takes besides, and damaged files, which are told by line and never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryExport.h"
#include "platform/registry/RegistryParser.h"
#include "platform/registry/RegistryWriter.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace registry_test {
namespace {

// Pins down the text of the registry file in both directions: stored entries must give exact
// bytes, and given text must be read to known entries or refused. StoreKnownEntries and kKnownText
// belong together, and a change to one needs the other and the export test's text changed too.
// Accepted texts go through the parser and the writer in memory. Damaged ones are put in the
// fixture's file, so that the registry calls and their error message are tested as well.
class RegistryTextTest : public CRegistryTest {
protected:
    // Goes round the registry and replaces the whole file. The stream is a temporary, so the text
    // is flushed and the file closed before this returns.
    void WriteText(const std::string& text) const {
        std::ofstream(m_file, std::ios::binary) << text;
    }
};

constexpr const char* kClsid = "{0C7A3A38-5BB6-4D2E-9F4B-6C1D2E3F4A5B}";

// What registering the add-in writes, and a few values of every kind.
void StoreKnownEntries() {
    const std::string clsid = std::string("CLSID\\") + kClsid;
    // A failed ASSERT returns from this helper only, and the calling test runs on.
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Quillmoss.DSAddIn.1", "", "Quillmoss Add-In"));
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Quillmoss.DSAddIn.1\\CLSID", "", kClsid));
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, (clsid + "\\InprocServer32").c_str(), "",
                      "/opt/quillmoss/Quillmoss.so"));
    ASSERT_TRUE(
        Store(HKEY_CLASSES_ROOT, (clsid + "\\InprocServer32").c_str(), "ThreadingModel", "both"));
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Quillmoss");
    // The zero must not end the data, and the high byte must come out as two digits, giving
    // hex:00,ff.
    const BYTE bytes[] = {0x00, 0xff};
    // sizeof counts the terminating zero, so seven bytes are stored and hex(2) ends in 00. The
    // percent signs stay as they are: nothing is expanded on the way to the file.
    const char expand[] = "%HOME%";
    // The value is C:\dir\"quoted". In the file each backslash and each quote gets a backslash
    // before it.
    ASSERT_EQ(SetString(key, "Path", "C:\\dir\\\"quoted\""), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(key, "Count", 42), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "Bytes", 0, REG_BINARY, bytes, sizeof bytes), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand),
                            sizeof expand),
              ERROR_SUCCESS);
    // A line feed cannot stand inside a quoted one-line value, so this string is written as
    // hex(1): 61,0a,62 and the terminating 00.
    ASSERT_EQ(SetString(key, "Lines", "a\nb"), ERROR_SUCCESS);
    // These UTF-8 bytes stay in the quoted form. The literal is split before the "e" because that
    // letter is a hexadecimal digit and would otherwise be read as part of the \x9f escape.
    ASSERT_EQ(SetString(key, "Greeting",
                        "Gr\xc3\xbc\xc3\x9f"
                        "e"),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The order is sorted, not the order of storing: CLSID stands before Quillmoss.DSAddIn.1 though it
// was stored later, and the default value (@) comes before named ones. Keys created only on the
// way to a deeper one, such as CLSID and Software, get a block without values. The number 42
// becomes 0000002a, always eight lower-case digits.
constexpr const char* kKnownText =
    "REGEDIT4\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\CLSID]\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\CLSID\\{0C7A3A38-5BB6-4D2E-9F4B-6C1D2E3F4A5B}]\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\CLSID\\{0C7A3A38-5BB6-4D2E-9F4B-6C1D2E3F4A5B}\\InprocServer32]\n"
    "@=\"/opt/quillmoss/Quillmoss.so\"\n"
    "\"ThreadingModel\"=\"both\"\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\Quillmoss.DSAddIn.1]\n"
    "@=\"Quillmoss Add-In\"\n"
    "\n"
    "[HKEY_CLASSES_ROOT\\Quillmoss.DSAddIn.1\\CLSID]\n"
    "@=\"{0C7A3A38-5BB6-4D2E-9F4B-6C1D2E3F4A5B}\"\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quillmoss]\n"
    "\"Bytes\"=hex:00,ff\n"
    "\"Count\"=dword:0000002a\n"
    "\"Expand\"=hex(2):25,48,4f,4d,45,25,00\n"
    "\"Greeting\"=\"Gr\xc3\xbc\xc3\x9f"
    "e\"\n"
    "\"Lines\"=hex(1):61,0a,62,00\n"
    "\"Path\"=\"C:\\\\dir\\\\\\\"quoted\\\"\"\n"
    "\n";

TEST_F(RegistryTextTest, TheFileHoldsTheEntriesInRegEditForm) {
    StoreKnownEntries();
    EXPECT_EQ(FileText(), kKnownText);
}

TEST_F(RegistryTextTest, TheTextReadsBackToTheSameEntries) {
    StoreKnownEntries();
    platform::CRegistryParseError error;
    const auto tree = platform::ParseRegistryText(FileText(), error);
    ASSERT_NE(tree, nullptr) << error.m_line << ": " << error.m_reason;
    EXPECT_EQ(platform::WriteRegistryText(*tree), kKnownText);
    const platform::CRegistryKey* key =
        platform::FindKey(*tree, {"HKEY_CURRENT_USER", "Software", "Quillmoss"});
    ASSERT_NE(key, nullptr);
    // The stored data includes the terminating zero. The hex(1) form spells it out, but the quoted
    // form of Path does not, so the reader has to add it there.
    const platform::CRegistryValue lines{REG_SZ, {'a', '\n', 'b', 0}};
    const platform::CRegistryValue path{
        REG_SZ, {'C', ':', '\\', 'd', 'i', 'r', '\\', '"', 'q', 'u', 'o', 't', 'e', 'd', '"', 0}};
    ASSERT_NE(key->FindValue("Lines"), nullptr);
    EXPECT_EQ(*key->FindValue("Lines"), lines);
    ASSERT_NE(key->FindValue("Path"), nullptr);
    EXPECT_EQ(*key->FindValue("Path"), path);
}

TEST_F(RegistryTextTest, TheSameEntriesGiveTheSameBytes) {
    StoreKnownEntries();
    const std::string before = FileText();
    // Storing the same entries again changes nothing, so the file is not even replaced.
    // (The link keeps the old file's inode from being reused by a new one.)
    const std::filesystem::path seen = m_directory.Path() / "seen.reg";
    std::filesystem::create_hard_link(m_file, seen);
    StoreKnownEntries();
    // This compares device and inode, not content. A rewrite with equal bytes would pass a
    // comparison of the text but fail here.
    EXPECT_TRUE(std::filesystem::equivalent(m_file, seen));

    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Extra\\Deeper", "Name", "value"));
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Quillmoss");
    ASSERT_EQ(SetNumber(key, "Another", 7), ERROR_SUCCESS);
    // Shows that the additions reached the file. Without this, the last check would also pass if
    // nothing had been written at all.
    ASSERT_NE(FileText(), before);
    ASSERT_EQ(RegDeleteValue(key, "Another"), ERROR_SUCCESS);
    RegCloseKey(key);
    // The deeper key goes first, and its parent, which was created along with it, needs a deletion
    // of its own: it does not vanish when it becomes empty.
    ASSERT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Extra\\Deeper"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Extra"), ERROR_SUCCESS);
    EXPECT_EQ(FileText(), before);
}

TEST_F(RegistryTextTest, ExportedKeysComeWithEverythingBelowThemInTheOrderAsked) {
    StoreKnownEntries();
    std::string text;
    std::string failure;
    // A missing key is left out and is no error. Lower-case quillmoss.dsaddin.1 finds the stored
    // key, and the spelling asked for is carried into the names below it. The current user's key
    // comes first here, though the file itself has the classes first.
    ASSERT_EQ(platform::ExportRegistryKeys(
                  {"HKEY_CURRENT_USER\\Software\\Quillmoss", "HKEY_CLASSES_ROOT\\Missing",
                   "HKEY_CLASSES_ROOT\\quillmoss.dsaddin.1"},
                  text, failure),
              ERROR_SUCCESS);
    // Each key is named as it was asked for.
    const std::string expected =
        "REGEDIT4\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Quillmoss]\n"
        "\"Bytes\"=hex:00,ff\n"
        "\"Count\"=dword:0000002a\n"
        "\"Expand\"=hex(2):25,48,4f,4d,45,25,00\n"
        "\"Greeting\"=\"Gr\xc3\xbc\xc3\x9f"
        "e\"\n"
        "\"Lines\"=hex(1):61,0a,62,00\n"
        "\"Path\"=\"C:\\\\dir\\\\\\\"quoted\\\"\"\n"
        "\n"
        "[HKEY_CLASSES_ROOT\\quillmoss.dsaddin.1]\n"
        "@=\"Quillmoss Add-In\"\n"
        "\n"
        "[HKEY_CLASSES_ROOT\\quillmoss.dsaddin.1\\CLSID]\n"
        "@=\"{0C7A3A38-5BB6-4D2E-9F4B-6C1D2E3F4A5B}\"\n"
        "\n";
    EXPECT_EQ(text, expected);

    // The export reads the file again, so damage done since the last call is found and its line
    // reported.
    WriteText("REGEDIT5\n");
    EXPECT_EQ(platform::ExportRegistryKeys({"HKEY_CLASSES_ROOT"}, text, failure), ERROR_BADDB);
    EXPECT_NE(failure.find("line 1"), std::string::npos) << failure;
}

// Texts the reader takes, and the text the writer gives for them.
struct CAcceptedRow {
    const char* m_what;
    std::string m_text;
    // The writer's normal form: plain line feeds, sorted names, implied parents with blocks of
    // their own, and no comments.
    std::string m_written;
};

// In the two-block row the second block differs only in case, so it adds to the first and the
// first spelling is kept; x then sorts before y. In the bracket row only the last ] closes the
// line, which makes a]b a valid name. An empty hex(0) is a value without data, not an error.
const CAcceptedRow kAcceptedRows[] = {
    {"no keys", "REGEDIT4\n", "REGEDIT4\n\n"},
    {"comments, blank lines, spaces and CRLF",
     "REGEDIT4\r\n; a comment\r\n\r\n  [HKEY_CLASSES_ROOT\\A]  \r\n\t@=\"x\"\r\n",
     "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\A]\n@=\"x\"\n\n"},
    {"a key in two blocks, and its parent implied",
     "REGEDIT4\n[HKEY_CLASSES_ROOT\\A\\B]\n\"y\"=\"2\"\n[hkey_classes_root\\a\\b]\n\"x\"=\"1\"\n",
     "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\A]\n\n[HKEY_CLASSES_ROOT\\A\\B]\n\"x\"=\"1\"\n\"y\"="
     "\"2\"\n\n"},
    {"short dword digits, upper-case hex, an empty hex value",
     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"n\"=dword:2A\n\"b\"=hex:AB,cd\n\"e\"=hex(0):\n",
     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"b\"=hex:ab,cd\n\"e\"=hex(0):\n\"n\"=dword:"
     "0000002a\n\n"},
    {"a value on a root", "REGEDIT4\n[HKEY_CURRENT_USER]\n\"v\"=\"1\"\n",
     "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\"v\"=\"1\"\n\n"},
    {"brackets and quotes in names", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]b]\n\"q\\\"]\"=\"\"\n",
     "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\a]b]\n\"q\\\"]\"=\"\"\n\n"},
};

TEST_F(RegistryTextTest, TheReaderTakesHandEditedText) {
    for (const CAcceptedRow& row : kAcceptedRows) {
        SCOPED_TRACE(row.m_what);
        platform::CRegistryParseError error;
        const auto tree = platform::ParseRegistryText(row.m_text, error);
        ASSERT_NE(tree, nullptr) << error.m_line << ": " << error.m_reason;
        EXPECT_EQ(platform::WriteRegistryText(*tree), row.m_written);
    }
}

// "\\k" `levels` times.
std::string Deep(int levels) {
    std::string path;
    for (int level = 0; level < levels; ++level) {
        // Each level brings its own leading backslash, so the result can be appended straight to a
        // root's name.
        path += "\\k";
    }
    return path;
}

// Damaged files: the line the reader stops at, and words of its reason.
struct CDamagedRow {
    std::string m_text;
    int m_line;
    const char* m_reason;
};

const CDamagedRow kDamagedRows[] = {
    {"", 1, "empty"},
    {"REGEDIT5\n[HKEY_CLASSES_ROOT\\A]\n", 1, "not REGEDIT4"},
    {"REGEDIT4\n\n@=\"x\"\n", 3, "before the first [key]"},
    {"REGEDIT4\n[HKEY_NOWHERE\\A]\n", 2, "'HKEY_NOWHERE' is not a root key"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A\n", 2, "must end with ]"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A\\\\B]\n", 2, "empty"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\" + std::string(256, 'k') + "]\n", 2, "longer than 255"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT" + Deep(513) + "]\n", 2, "more than 512 levels deep"},
    {"REGEDIT4\n[-HKEY_CLASSES_ROOT\\A]\n", 2, "key deletion"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=\"open\n", 3, "not closed"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=\"a\\nb\"\n", 3, "backslash"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=\"a\"b\n", 3, "after the value"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=dword:xyz\n", 3, "dword:"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=dword:123456789\n", 3, "after the value"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=hex:1,22\n", 3, "two hexadecimal digits"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=hex:11 22\n", 3, "comma"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=hex(z):00\n", 3, "hex(type)"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=-\n", 3, "value deletion"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=\n", 3, "expected a value"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"\"1\"\n", 3, "expected ="},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"x\"=\"1\"\n[HKEY_CLASSES_ROOT\\a]\n\"X\"=\"2\"\n", 5,
     "\"X\" is given twice"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n@=\"1\"\n@=\"2\"\n", 4, "default value (@) is given twice"},
    {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\nGarbage\n", 3, "expected a [key] line"},
};

TEST_F(RegistryTextTest, ADamagedFileIsToldByLineAndNeverWrittenOver) {
    for (const CDamagedRow& row : kDamagedRows) {
        SCOPED_TRACE(row.m_text);
        WriteText(row.m_text);
        HKEY key = nullptr;
        // The file is taken whole or not at all. In many rows the block of A is well formed above
        // the bad line, and opening A still fails.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "A", 0, KEY_READ, &key), ERROR_BADDB);
        const std::string expected =
            "registry file '" + m_file.string() + "' line " + std::to_string(row.m_line) + ": ";
        // Place and line must match exactly, while the reason is only searched for below, so its
        // wording can grow. The message is read here, before the next calls fail in their turn.
        EXPECT_EQ(std::string(platform::LastRegistryError()).substr(0, expected.size()), expected)
            << platform::LastRegistryError();
        EXPECT_NE(std::string(platform::LastRegistryError()).find(row.m_reason), std::string::npos)
            << platform::LastRegistryError();
        // Changes are refused the same way, and the file stays as it was.
        EXPECT_EQ(Create(HKEY_CLASSES_ROOT, "New"), nullptr);
        // Must be ERROR_BADDB even in the rows where the file names no key A: the damage is
        // reported, not a missing key.
        EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "A"), ERROR_BADDB);
        EXPECT_EQ(FileText(), row.m_text);
    }
    // Once the file is mended, the registry is there again.
    WriteText("REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n@=\"mended\"\n");
    // The process that refused the damaged text reads the mended one at its next call, with
    // nothing to reset.
    EXPECT_EQ(Fetch(HKEY_CLASSES_ROOT, "A", ""), "mended");
}

}  // namespace
}  // namespace registry_test
