// The bytes that make up words (identifiers, keywords, numbers) in C and C++ text, for
// single bytes and for blocks of sixteen (analysis/ByteBlock.h).
#pragma once

#include <array>
#include <cstddef>

#include "analysis/ByteBlock.h"

namespace report {

// Letters, digits, '_', '$' and the bytes of UTF-8 sequences, by byte.
inline constexpr std::array<bool, 256> kWordBytes = [] {
    std::array<bool, 256> word{};
    for (std::size_t byte = 0; byte < word.size(); ++byte) {
        word[byte] = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                     (byte >= '0' && byte <= '9') || byte == '_' || byte == '$' || byte >= 0x80;
    }
    return word;
}();

inline bool IsWordChar(char c) {
    return kWordBytes[static_cast<unsigned char>(c)];
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

using blocks::AnySet;
using blocks::ByteBlock;
using blocks::FirstSetByte;
using blocks::Halves;
using blocks::LoadBlock;
using blocks::Splat;
using blocks::SumOfBytes;

// Whether each byte of `bytes` is one of kWordBytes.
inline ByteBlock WordBytesOf(ByteBlock bytes) {
    const ByteBlock letter = (bytes | Splat(0x20)) - Splat('a') < Splat(26);
    const ByteBlock digit = bytes - Splat('0') < Splat(10);
    return letter | digit | (bytes == Splat('_')) | (bytes == Splat('$')) |
           (bytes >= Splat('\x80'));
}

}  // namespace report
