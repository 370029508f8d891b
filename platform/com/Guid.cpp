/*
 * Converts GUIDs to and from their 38-character braced text, for wide and narrow strings. Both
 * directions share one table of digit positions and an array of 32 digit values, so what
 * GuidToString writes, Parse reads back to an equal GUID. Parse is a template behind both the wide
 * and the narrow entry points, while StringFromGUID2 widens the text that GuidToString made.
 */
#include "platform/com/Guid.h"

#include <array>

namespace {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}": 38 characters.
constexpr std::size_t kLength = 38;
// The positions of the 32 digits, in the order they are read: Data1 (8), Data2 (4),
// Data3 (4), then the eight bytes of Data4, two digits each.
constexpr std::array<std::size_t, 32> kDigitAt = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12,
                                                  13, 15, 16, 17, 18, 20, 21, 22, 23, 25, 26,
                                                  27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

// Gives -1 for anything but a hexadecimal digit, which Parse turns into an empty result.
int DigitValue(char32_t c) {
    if (c >= '0' && c <= '9') {
        return static_cast<int>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<int>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<int>(c - 'a' + 10);
    }
    return -1;
}

// Reads the braced form from any string of characters.
template <typename Text>
std::optional<GUID> Parse(const Text& text) {
    // The length is tested first, so every fixed position read afterwards lies inside the text.
    // Nothing is trimmed: a leading or trailing blank makes the text fail.
    if (text.size() != kLength || text[0] != '{' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-' || text[37] != '}') {
        return std::nullopt;
    }
    std::array<unsigned, 32> digits{};
    for (std::size_t i = 0; i < kDigitAt.size(); ++i) {
        const int value = DigitValue(static_cast<char32_t>(text[kDigitAt[i]]));
        if (value < 0) {
            return std::nullopt;
        }
        digits[i] = static_cast<unsigned>(value);
    }
    // Joins `count` digits from `first`, the most significant first: 1 then A gives 0x1, then
    // 0x1A. Eight digits fill the DWORD.
    auto number = [&digits](std::size_t first, std::size_t count) {
        DWORD value = 0;
        for (std::size_t i = first; i < first + count; ++i) {
            value = (value << 4) | digits[i];
        }
        return value;
    };
    GUID guid{};
    guid.Data1 = number(0, 8);
    guid.Data2 = static_cast<WORD>(number(8, 4));
    guid.Data3 = static_cast<WORD>(number(12, 4));
    // Data4 keeps its bytes in written order: byte 0 takes digits 16 and 17, byte 7 digits 30 and
    // 31.
    for (std::size_t i = 0; i < 8; ++i) {
        guid.Data4[i] = static_cast<BYTE>(number(16 + 2 * i, 2));
    }
    return guid;
}

}  // namespace

int StringFromGUID2(REFGUID guid, WCHAR* buffer, int size) {
    if (buffer == nullptr || size < static_cast<int>(kLength + 1)) {
        return 0;
    }
    const std::string text = platform::GuidToString(guid);
    for (std::size_t i = 0; i < text.size(); ++i) {
        buffer[i] = static_cast<WCHAR>(text[i]);
    }
    buffer[text.size()] = 0;
    return static_cast<int>(text.size() + 1);
}

HRESULT CLSIDFromString(const WCHAR* text, LPCLSID clsid) {
    if (text == nullptr || clsid == nullptr) {
        return E_POINTER;
    }
    // The view ends at the first NUL. On malformed text `*clsid` keeps its old value.
    const std::optional<GUID> guid = Parse(std::u16string_view(text));
    if (!guid) {
        return CO_E_CLASSSTRING;
    }
    *clsid = *guid;
    return S_OK;
}

HRESULT IIDFromString(const WCHAR* text, LPIID iid) {
    return CLSIDFromString(text, iid);
}

namespace platform {

std::string GuidToString(REFGUID guid) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Starting from hyphens puts the four separators in place; the last loop overwrites only the
    // digit positions.
    std::string text(kLength, '-');
    text.front() = '{';
    text.back() = '}';
    std::array<unsigned, 32> digits{};
    for (std::size_t i = 0; i < 8; ++i) {
        // The top digit comes first: the shifts run 28, 24, down to 0.
        digits[i] = (guid.Data1 >> (28 - 4 * i)) & 0xFu;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        digits[8 + i] = (static_cast<unsigned>(guid.Data2) >> (12 - 4 * i)) & 0xFu;
        digits[12 + i] = (static_cast<unsigned>(guid.Data3) >> (12 - 4 * i)) & 0xFu;
    }
    for (std::size_t i = 0; i < 8; ++i) {
        digits[16 + 2 * i] = static_cast<unsigned>(guid.Data4[i]) >> 4;
        digits[17 + 2 * i] = static_cast<unsigned>(guid.Data4[i]) & 0xFu;
    }
    for (std::size_t i = 0; i < kDigitAt.size(); ++i) {
        text[kDigitAt[i]] = kHex[digits[i]];
    }
    return text;
}

std::optional<GUID> GuidFromString(std::string_view text) {
    return Parse(text);
}

}  // namespace platform
