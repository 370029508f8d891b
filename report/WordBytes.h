// The bytes that make up words (identifiers, keywords, numbers) in C and C++ text, and
// blocks of sixteen bytes compared at once for the long runs that the scanner passes over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// The compiler maps a block and its comparisons to the machine's vector registers; each
// byte of a comparison is 0 or 0xFF.
using ByteBlock = unsigned char __attribute__((vector_size(16)));

constexpr ByteBlock Splat(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return ByteBlock{byte, byte, byte, byte, byte, byte, byte, byte,
                     byte, byte, byte, byte, byte, byte, byte, byte};
}

inline ByteBlock LoadBlock(const char* at) {
    ByteBlock bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

// The block as two words, the first eight bytes in the first.
inline std::array<std::uint64_t, 2> Halves(ByteBlock block) {
    std::array<std::uint64_t, 2> halves{};
    std::memcpy(halves.data(), &block, sizeof halves);
    return halves;
}

}  // namespace report
