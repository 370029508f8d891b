// COM strings: the length prefix, embedded NULs, null against empty, reallocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/com/BStr.h"

namespace com_test {
namespace {

// Reads the four bytes stored directly before the characters, which hold the length in bytes: 6
// for "abc". The text must not be null. The copy by memcpy avoids reading an integer through a
// pointer of another type.
std::uint32_t Prefix(BSTR text) {
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(text) - sizeof(bytes),
                sizeof(bytes));
    return bytes;
}

struct CAllocRow {
    const char* m_what;
    // A function rather than a finished string, so each row allocates inside the loop, where the
    // string is also freed.
    BSTR (*m_allocate)();
    UINT m_length;
    UINT m_bytes;
    std::u16string m_text;  // the characters, embedded NULs included
};

TEST(BStrTest, AllocationsKeepLengthPrefixAndTerminator) {
    // Lengths count 16-bit units. In the last row the accented letter takes one and the emoji two,
    // hence 3 units and 6 bytes. The odd row has 3 bytes but one whole unit: 'a' (0x61) and 'b'
    // (0x62) read as 0x6261 in little-endian order, and 'c' shows in the byte length alone.
    const CAllocRow rows[] = {
        {"plain", [] { return SysAllocString(u"abc"); }, 3, 6, u"abc"},
        {"empty", [] { return SysAllocString(u""); }, 0, 0, u""},
        {"embedded NUL", [] { return SysAllocStringLen(u"a\0b", 3); }, 3, 6,
         std::u16string(u"a\0b", 3)},
        {"null text, given length", [] { return SysAllocStringLen(nullptr, 2); }, 2, 4,
         std::u16string(2, u'\0')},
        {"odd byte count", [] { return SysAllocStringByteLen("abc", 3); }, 1, 3, u"\x6261"},
        {"non-ASCII", [] { return SysAllocString(u"\u00e9\U0001F600"); }, 3, 6,
         u"\u00e9\U0001F600"},
    };
    for (const CAllocRow& row : rows) {
        SCOPED_TRACE(row.m_what);
        BSTR text = row.m_allocate();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(SysStringLen(text), row.m_length);
        EXPECT_EQ(SysStringByteLen(text), row.m_bytes);
        EXPECT_EQ(Prefix(text), row.m_bytes);
        EXPECT_EQ(std::u16string(text, row.m_text.size()), row.m_text);
        // Terminated after its bytes, whatever their count.
        const auto* bytes = reinterpret_cast<const unsigned char*>(text);
        // For the odd row these are bytes 3 and 4, so the terminator does not start on a character
        // boundary.
        EXPECT_EQ(bytes[row.m_bytes], 0);
        EXPECT_EQ(bytes[row.m_bytes + 1], 0);
        SysFreeString(text);
    }
}

// Readers treat null as length zero and freeing it does nothing, yet allocation tells the two
// apart: null text gives null, while empty text gives a real string.
TEST(BStrTest, NullIsTheEmptyStringToReaders) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    BSTR empty = SysAllocString(u"");
    EXPECT_NE(empty, nullptr);
    SysFreeString(empty);
}

TEST(BStrTest, ReallocationCopiesBeforeItFrees) {
    // Offset 6 is the "w" of "world", inside the buffer about to be replaced. Freeing that buffer
    // before copying would read released memory.
    BSTR text = SysAllocString(u"hello world");
    // The new text is part of the old string.
    ASSERT_EQ(SysReAllocStringLen(&text, text + 6, 5), TRUE);
    EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"world");
    ASSERT_EQ(SysReAllocString(&text, u"again"), TRUE);
    EXPECT_EQ(std::u16string(text), u"again");
    EXPECT_EQ(SysReAllocString(nullptr, u"x"), FALSE);
    SysFreeString(text);
}

TEST(BStrTest, LengthsPastFourGigabytesAreRefused) {
    // 0x80000000 characters are 2^32 bytes, one more than a 32-bit prefix can hold. The byte count
    // on the next line fits the prefix, but adding room for prefix and terminator would overflow
    // 32 bits.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
    EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
}

}  // namespace
}  // namespace com_test
