// The registry's calls: their results and error codes, names without regard to case,
// the enumeration order and the buffer sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryFixture.h"

namespace registry_test {
namespace {

// The tests count on roots that start out empty: one of them expects a single subkey below
// HKEY_CLASSES_ROOT after creating one key.
class RegistryCallsTest : public CRegistryTest {};

// The keys each row of the table works on: HKEY_CLASSES_ROOT\Alpha (@="a",
// "Number"=dword:2a) with subkey Beta, that key again with fewer rights, and a key
// deleted since it was opened.
struct CKeys {
    // Used by the rows that must not fail for want of rights.
    HKEY m_alpha;
    // Opened with KEY_READ, so creating a subkey and setting or deleting a value are denied.
    HKEY m_readOnly;
    // Opened with KEY_WRITE, so querying and enumerating are denied.
    HKEY m_writeOnly;
    // The handle stays valid after its key is gone: calls through it give ERROR_KEY_DELETED, not
    // ERROR_INVALID_HANDLE, and it still has to be closed.
    HKEY m_deleted;
};

// One call and the code it must give. The call is a plain function pointer, so the lambdas of the
// table cannot capture anything and get their handles through CKeys.
struct CCallRow {
    const char* m_what;
    LONG (*m_call)(const CKeys& keys);
    DWORD m_expected;
};

// Keeps the code of the open and drops that of the close. The handle starts as null, so a failed
// open that leaves it alone passes no stray value to RegCloseKey.
LONG OpenResult(HKEY root, const char* path) {
    HKEY key = nullptr;
    const LONG result = RegOpenKeyEx(root, path, 0, KEY_READ, &key);
    RegCloseKey(key);
    return result;
}

// Closing the handle does not remove the key: a row that succeeds leaves its key in the registry
// for the rows after it.
LONG CreateResult(HKEY parent, const char* path) {
    HKEY key = nullptr;
    const LONG result =
        RegCreateKeyEx(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegCloseKey(key);
    return result;
}

// The buffer is one byte longer than the call is told, so its address is not null even for a size
// of 0. A null buffer would ask for the size only and never give ERROR_MORE_DATA.
LONG QueryResult(HKEY key, const char* name, DWORD bufferSize) {
    std::vector<BYTE> buffer(bufferSize + 1);
    DWORD size = bufferSize;
    return RegQueryValueEx(key, name, nullptr, nullptr, buffer.data(), &size);
}

// The call is told bufferSize while the array holds 64, so callers must not pass more. The size
// includes the NUL: "Beta" needs 5, and 4 gives ERROR_MORE_DATA.
LONG EnumResult(HKEY key, DWORD index, DWORD bufferSize) {
    char name[64];
    DWORD size = bufferSize;
    return RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
}

// A path of `levels` names, "k\\k\\...".
std::string Deep(int levels) {
    // One name stands before the loop, which adds levels - 1 more: Deep(3) is "k\\k\\k".
    std::string path = "k";
    for (int level = 1; level < levels; ++level) {
        path += "\\k";
    }
    return path;
}

// A handle that no call gave out.
HKEY NotAKey() {
    // Static, so the address stays the same between calls and no other object can have it.
    static int object = 0;
    return reinterpret_cast<HKEY>(&object);
}

// The rows run from top to bottom on one registry, so a new row must leave Alpha, its values and
// Beta as they are; the delete rows are all expected to fail. Limits are tested on both sides
// where it matters: a name of 255 characters is accepted and one of 256 refused. The default value
// "a" takes 2 bytes with its NUL, so a size of 1 is too small and 2 is enough. Alpha has one
// subkey, so index 0 is the last and index 1 is past the end.
const CCallRow kCallRows[] = {
    {"open an existing key",
     [](const CKeys&) { return OpenResult(HKEY_CLASSES_ROOT, "Alpha\\Beta"); }, ERROR_SUCCESS},
    {"open in another case",
     [](const CKeys&) { return OpenResult(HKEY_CLASSES_ROOT, "ALPHA\\beta"); }, ERROR_SUCCESS},
    {"open with a trailing backslash",
     [](const CKeys&) { return OpenResult(HKEY_CLASSES_ROOT, "Alpha\\"); }, ERROR_SUCCESS},
    {"open a missing key",
     [](const CKeys&) { return OpenResult(HKEY_CLASSES_ROOT, "Alpha\\Gamma"); },
     ERROR_FILE_NOT_FOUND},
    {"open the same root elsewhere",
     [](const CKeys&) { return OpenResult(HKEY_CURRENT_USER, "Alpha"); }, ERROR_FILE_NOT_FOUND},
    {"open a path starting with a backslash",
     [](const CKeys&) { return OpenResult(HKEY_CLASSES_ROOT, "\\Alpha"); }, ERROR_BAD_PATHNAME},
    {"open a path with an empty name",
     [](const CKeys&) { return OpenResult(HKEY_CLASSES_ROOT, "Alpha\\\\Beta"); },
     ERROR_BAD_PATHNAME},
    {"open without a place for the handle",
     [](const CKeys&) { return RegOpenKeyEx(HKEY_CLASSES_ROOT, "Alpha", 0, KEY_READ, nullptr); },
     ERROR_INVALID_PARAMETER},
    {"open below a handle that is no key",
     [](const CKeys&) { return OpenResult(NotAKey(), "Alpha"); }, ERROR_INVALID_HANDLE},
    {"open below a deleted key",
     [](const CKeys& keys) { return OpenResult(keys.m_deleted, "Sub"); }, ERROR_KEY_DELETED},
    {"create below a deleted key",
     [](const CKeys& keys) { return CreateResult(keys.m_deleted, "Sub"); }, ERROR_KEY_DELETED},
    {"create a name with a line break",
     [](const CKeys&) { return CreateResult(HKEY_CLASSES_ROOT, "Two\nLines"); },
     ERROR_BAD_PATHNAME},
    {"create a name of 256 characters",
     [](const CKeys&) { return CreateResult(HKEY_CLASSES_ROOT, std::string(256, 'n').c_str()); },
     ERROR_INVALID_PARAMETER},
    {"create a path 513 levels deep",
     [](const CKeys&) { return CreateResult(HKEY_CLASSES_ROOT, Deep(513).c_str()); },
     ERROR_INVALID_PARAMETER},
    {"create a name of 255 characters",
     [](const CKeys&) { return CreateResult(HKEY_CLASSES_ROOT, std::string(255, 'n').c_str()); },
     ERROR_SUCCESS},
    {"create below a key opened to read",
     [](const CKeys& keys) { return CreateResult(keys.m_readOnly, "Sub"); }, ERROR_ACCESS_DENIED},
    {"set a value of a key opened to read",
     [](const CKeys& keys) { return SetString(keys.m_readOnly, "x", "y"); }, ERROR_ACCESS_DENIED},
    {"set a value of a deleted key",
     [](const CKeys& keys) { return SetString(keys.m_deleted, "x", "y"); }, ERROR_KEY_DELETED},
    {"set a value whose name has a line break",
     [](const CKeys& keys) { return SetString(keys.m_alpha, "a\nb", "y"); },
     ERROR_INVALID_PARAMETER},
    {"set a value from no data",
     [](const CKeys& keys) { return RegSetValueEx(keys.m_alpha, "x", 0, REG_BINARY, nullptr, 4); },
     ERROR_INVALID_PARAMETER},
    {"query a key opened to write",
     [](const CKeys& keys) { return QueryResult(keys.m_writeOnly, "", 16); }, ERROR_ACCESS_DENIED},
    {"query a missing value",
     [](const CKeys& keys) { return QueryResult(keys.m_alpha, "Missing", 16); },
     ERROR_FILE_NOT_FOUND},
    {"query the default value in a buffer without room for its NUL",
     [](const CKeys& keys) { return QueryResult(keys.m_alpha, nullptr, 1); }, ERROR_MORE_DATA},
    {"query the default value in a buffer just big enough",
     [](const CKeys& keys) { return QueryResult(keys.m_alpha, "", 2); }, ERROR_SUCCESS},
    {"query a value of a deleted key",
     [](const CKeys& keys) { return QueryResult(keys.m_deleted, "", 16); }, ERROR_KEY_DELETED},
    {"enumerate the last subkey", [](const CKeys& keys) { return EnumResult(keys.m_alpha, 0, 64); },
     ERROR_SUCCESS},
    {"enumerate past the last subkey",
     [](const CKeys& keys) { return EnumResult(keys.m_alpha, 1, 64); }, ERROR_NO_MORE_ITEMS},
    {"enumerate into a buffer without room for the NUL",
     [](const CKeys& keys) { return EnumResult(keys.m_alpha, 0, 4); }, ERROR_MORE_DATA},
    {"enumerate a key opened without the right",
     [](const CKeys& keys) { return EnumResult(keys.m_writeOnly, 0, 64); }, ERROR_ACCESS_DENIED},
    {"delete a key that has subkeys",
     [](const CKeys&) { return RegDeleteKey(HKEY_CLASSES_ROOT, "Alpha"); }, ERROR_ACCESS_DENIED},
    {"delete a missing key", [](const CKeys&) { return RegDeleteKey(HKEY_CLASSES_ROOT, "Gamma"); },
     ERROR_FILE_NOT_FOUND},
    {"delete a root", [](const CKeys&) { return RegDeleteKey(HKEY_CLASSES_ROOT, ""); },
     ERROR_ACCESS_DENIED},
    {"delete without a name", [](const CKeys&) { return RegDeleteKey(HKEY_CLASSES_ROOT, nullptr); },
     ERROR_INVALID_PARAMETER},
    {"delete a missing value",
     [](const CKeys& keys) { return RegDeleteValue(keys.m_alpha, "Missing"); },
     ERROR_FILE_NOT_FOUND},
    {"delete a value of a key opened to read",
     [](const CKeys& keys) { return RegDeleteValue(keys.m_readOnly, "Number"); },
     ERROR_ACCESS_DENIED},
    {"set a default value that is no string",
     [](const CKeys& keys) { return RegSetValue(keys.m_alpha, "Beta", REG_DWORD, "1", 2); },
     ERROR_INVALID_PARAMETER},
    {"close a root", [](const CKeys&) { return RegCloseKey(HKEY_CLASSES_ROOT); }, ERROR_SUCCESS},
    {"close a handle that is no key", [](const CKeys&) { return RegCloseKey(NotAKey()); },
     ERROR_INVALID_HANDLE},
};

TEST_F(RegistryCallsTest, CallsGiveTheirErrorCodes) {
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Alpha", "", "a"));
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "Alpha\\Beta", "", "b"));
    // The two null handles are filled below. "Gone" is created here only to be deleted while its
    // handle is open.
    CKeys keys{Create(HKEY_CLASSES_ROOT, "Alpha"), nullptr, nullptr,
               Create(HKEY_CLASSES_ROOT, "Gone")};
    ASSERT_EQ(SetNumber(keys.m_alpha, "Number", 42), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Alpha", 0, KEY_READ, &keys.m_readOnly),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Alpha", 0, KEY_WRITE, &keys.m_writeOnly),
              ERROR_SUCCESS);
    // Has to come after the handle was opened, or the rows for a deleted key would have nothing to
    // work on.
    ASSERT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Gone"), ERROR_SUCCESS);
    for (const CCallRow& row : kCallRows) {
        SCOPED_TRACE(row.m_what);
        // The table holds the codes as DWORD while the calls return LONG, hence the cast.
        EXPECT_EQ(row.m_call(keys), static_cast<LONG>(row.m_expected));
        // Every failure is told in words; a success leaves none.
        EXPECT_EQ(*platform::LastRegistryError() == '\0', row.m_expected == ERROR_SUCCESS)
            << platform::LastRegistryError();
    }
    // Each handle closes once and is unknown from then on. The three on Alpha are independent of
    // each other, and the one whose key was deleted closes like the rest.
    for (HKEY key : {keys.m_alpha, keys.m_readOnly, keys.m_writeOnly, keys.m_deleted}) {
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    }
}

TEST_F(RegistryCallsTest, ValuesComeBackAsTheyWereSet) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Quillmoss");
    ASSERT_NE(key, nullptr);
    // A zero byte in front and two high bytes at the end would be damaged if binary data were
    // handled as text.
    const BYTE bytes[] = {0, 1, 0xfe, 0xff};
    // An array of two characters without a NUL, so its sizeof is 2.
    const char unterminated[] = {'a', 'b'};
    ASSERT_EQ(SetString(key, "", "Quillmoss Add-In"), ERROR_SUCCESS);
    // The top bit is set, so the number comes back equal only if all 32 bits are kept.
    ASSERT_EQ(SetNumber(key, "Count", 0xdeadbeef), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "Bytes", 0, REG_BINARY, bytes, sizeof bytes), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "Short", 0, REG_SZ, reinterpret_cast<const BYTE*>(unterminated),
                            sizeof unterminated),
              ERROR_SUCCESS);

    EXPECT_EQ(QueryString(key, nullptr), "Quillmoss Add-In");
    EXPECT_EQ(QueryString(key, "Short"), "ab");  // the NUL that was missing is added
    DWORD type = REG_NONE;
    DWORD number = 0;
    DWORD size = sizeof number;
    // Set as "Count" and asked for as "count": value names match in any case.
    ASSERT_EQ(
        RegQueryValueEx(key, "count", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(number, 0xdeadbeefU);
    EXPECT_EQ(size, 4U);

    // Asking for the size only, then a buffer too small: both tell the size needed.
    BYTE read[8] = {};
    size = 0;
    ASSERT_EQ(RegQueryValueEx(key, "Bytes", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4U);
    // One byte less than the value has.
    size = 3;
    EXPECT_EQ(RegQueryValueEx(key, "Bytes", nullptr, nullptr, read, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4U);
    // The calls before overwrote size, so it is set to the real length of the buffer again.
    // Afterwards it is 4, and only that many bytes are compared.
    size = sizeof read;
    ASSERT_EQ(RegQueryValueEx(key, "Bytes", nullptr, &type, read, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(std::vector<BYTE>(read, read + size), std::vector<BYTE>(bytes, bytes + 4));

    // Deleting ignores the case of the name as well.
    ASSERT_EQ(RegDeleteValue(key, "BYTES"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(key, "Bytes", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryCallsTest, NamesMatchInAnyCaseAndKeepTheirFirstCase) {
    DWORD disposition = 0;
    HKEY first = nullptr;
    // The disposition is the only sign of whether the call made the key or found it, since both
    // give ERROR_SUCCESS.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "Quillmoss.DSAddIn.1", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &first, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    HKEY second = nullptr;
    // The name differs only in case, so this gives a second handle to the same key.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "QUILLMOSS.dsaddin.1", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &second, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    ASSERT_EQ(SetString(first, "ThreadingModel", "both"), ERROR_SUCCESS);
    // Replaces the data set through the first handle but keeps the name as it was first written.
    // Reading through the first handle below shows both.
    ASSERT_EQ(SetString(second, "THREADINGMODEL", "Apartment"), ERROR_SUCCESS);

    EXPECT_EQ(SubkeyNames(HKEY_CLASSES_ROOT), std::vector<std::string>{"Quillmoss.DSAddIn.1"});
    char name[32];
    DWORD nameSize = sizeof name;
    ASSERT_EQ(RegEnumValue(first, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // On return nameSize is the length without the NUL, which is why it is set to the full buffer
    // size again before the next call.
    EXPECT_EQ(std::string(name, nameSize), "ThreadingModel");
    nameSize = sizeof name;
    // Index 1 is already past the end: the two spellings made one value, not two.
    EXPECT_EQ(RegEnumValue(first, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(QueryString(first, "threadingmodel"), "Apartment");
    RegCloseKey(first);
    RegCloseKey(second);
}

TEST_F(RegistryCallsTest, SubkeysAndValuesComeInThePlatformsOrder) {
    // Upper-case order: digits, then letters, and "_" after "Z", so "AZ" before "A_B".
    for (const char* name : {"b", "_x", "A_B", "Zeta", "9", "AZ", "10", "a"}) {
        // The names arrive in an order unlike the expected one, so listing them as they were
        // created would fail.
        ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, (std::string("Order\\") + name).c_str(), name, "v"))
            << name;
    }
    HKEY order = Create(HKEY_CLASSES_ROOT, "Order");
    ASSERT_EQ(SetString(order, "", "default"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(order, "zz", "1"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(order, "A_B", "2"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(order, "AZ", "3"), ERROR_SUCCESS);
    // "10" comes before "9" because characters are compared, not numbers, and "a" before "AZ"
    // because it is the shorter of two equal beginnings. Comparing in lower case would put "_x"
    // before "a" and "A_B" before "AZ".
    EXPECT_EQ(SubkeyNames(order),
              (std::vector<std::string>{"10", "9", "a", "AZ", "A_B", "b", "Zeta", "_x"}));

    std::vector<std::string> values;
    char name[32];
    char data[32];
    // The loop has no bound of its own: the first failure ends it, and that must be
    // ERROR_NO_MORE_ITEMS.
    for (DWORD index = 0;; ++index) {
        // The sizes are set anew in each round because the call replaces them with the lengths it
        // found. After the default value the name size would be 0, and the next name would not
        // fit.
        DWORD nameSize = sizeof name;
        DWORD dataSize = sizeof data;
        DWORD type = REG_NONE;
        const LONG result = RegEnumValue(order, index, name, &nameSize, nullptr, &type,
                                         reinterpret_cast<BYTE*>(data), &dataSize);
        if (result != ERROR_SUCCESS) {
            EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
            break;
        }
        // The name is taken by its length and the data up to its NUL, which works because all
        // values here are strings.
        values.push_back(std::string(name, nameSize) + "=" + data);
    }
    // The default value, with the empty name, comes first.
    EXPECT_EQ(values, (std::vector<std::string>{"=default", "AZ=3", "A_B=2", "zz=1"}));
    RegCloseKey(order);
}

TEST_F(RegistryCallsTest, DefaultValuesThroughTheOlderCalls) {
    // The key and its parent are created on the way. The length passed is 0, yet the whole text is
    // stored, up to its NUL.
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "Older\\Sub", REG_SZ, "text", 0), ERROR_SUCCESS);
    EXPECT_EQ(Fetch(HKEY_CLASSES_ROOT, "Older\\Sub", ""), "text");

    char buffer[16];
    LONG size = sizeof buffer;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Older\\Sub", buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer), "text");
    // Four characters and the NUL. A size of 4 is therefore one too small, and the failed call
    // tells 5 again.
    EXPECT_EQ(size, 5);
    size = 4;
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Older\\Sub", buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5);
    // A key without a default value reads as the empty string.
    size = sizeof buffer;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Older", buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer), "");
    // Just the NUL. This differs from a key that does not exist, which gives ERROR_FILE_NOT_FOUND
    // below.
    EXPECT_EQ(size, 1);
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Missing", buffer, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryCallsTest, DeletingLeavesTheParentAndItsOtherKeys) {
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32", "", "/lib/a.so"));
    ASSERT_TRUE(Store(HKEY_CLASSES_ROOT, "CLSID\\{B}", "", "b"));
    // The innermost key goes first, since a key that still has subkeys cannot be deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32"), ERROR_SUCCESS);
    HKEY clsid = Create(HKEY_CLASSES_ROOT, "CLSID");
    // The name is relative to the open handle and matches "{A}" despite its case. The parent and
    // "{B}" must remain.
    EXPECT_EQ(RegDeleteKey(clsid, "{a}"), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(clsid), std::vector<std::string>{"{B}"});
    RegCloseKey(clsid);
}

}  // namespace
}  // namespace registry_test
