#include "platform/com/BStr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The byte count sits in the four bytes before the characters.
constexpr std::size_t kPrefix = sizeof(std::uint32_t);
// Two NUL bytes end every string; one more keeps an odd byte count terminated by a
// whole NUL character's worth of zeros.
constexpr std::size_t kTail = 3;
constexpr UINT kMaxBytes = 0xffffffffu - kPrefix - kTail;

unsigned char* Block(BSTR string) {
    return reinterpret_cast<unsigned char*>(string) - kPrefix;
}

// A new string of `bytes` bytes copied from `data` (zeros for null `data`).
BSTR Allocate(const void* data, UINT bytes) {
    if (bytes > kMaxBytes) {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + bytes + kTail));
    if (block == nullptr) {
        return nullptr;
    }
    const std::uint32_t prefix = bytes;
    std::memcpy(block, &prefix, kPrefix);
    if (data != nullptr) {
        std::memcpy(block + kPrefix, data, bytes);
    } else {
        std::memset(block + kPrefix, 0, bytes);
    }
    std::memset(block + kPrefix + bytes, 0, kTail);
    return reinterpret_cast<BSTR>(block + kPrefix);
}

UINT Length(const OLECHAR* text) {
    UINT length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) {
        return nullptr;
    }
    return SysAllocStringLen(text, Length(text));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    if (length > kMaxBytes / sizeof(OLECHAR)) {
        return nullptr;
    }
    return Allocate(text, length * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(LPCSTR data, UINT bytes) {
    return Allocate(data, bytes);
}

INT SysReAllocString(BSTR* string, const OLECHAR* text) {
    if (text == nullptr) {
        return SysReAllocStringLen(string, nullptr, 0);
    }
    return SysReAllocStringLen(string, text, Length(text));
}

INT SysReAllocStringLen(BSTR* string, const OLECHAR* text, UINT length) {
    if (string == nullptr) {
        return FALSE;
    }
    // Copy first: `text` may be part of the string being replaced.
    BSTR copy = SysAllocStringLen(text, length);
    if (copy == nullptr) {
        return FALSE;
    }
    SysFreeString(*string);
    *string = copy;
    return TRUE;
}

void SysFreeString(BSTR string) {
    if (string != nullptr) {
        std::free(Block(string));
    }
}

UINT SysStringByteLen(BSTR string) {
    if (string == nullptr) {
        return 0;
    }
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, Block(string), kPrefix);
    return bytes;
}

UINT SysStringLen(BSTR string) {
    return SysStringByteLen(string) / static_cast<UINT>(sizeof(OLECHAR));
}
