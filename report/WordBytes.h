// The bytes that make up words (identifiers, keywords, numbers) in C and C++ text, and
// blocks of sixteen bytes compared at once for the long runs that the scanner passes over.
#pragma once

#include <array>
#include <bit>
#include <climits>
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

// The index of the first byte of `block`, as it lay in memory, that is not zero, or the
// size of a block when none is.
inline std::size_t FirstSetByte(ByteBlock block) {
    const auto halves = Halves(block);
    for (std::size_t half = 0; half < halves.size(); ++half) {
        if (halves[half] != 0) {
            const int bits = std::endian::native == std::endian::little
                                 ? std::countr_zero(halves[half])
                                 : std::countl_zero(halves[half]);
            return half * sizeof(std::uint64_t) + static_cast<std::size_t>(bits) / CHAR_BIT;
        }
    }
    return sizeof(ByteBlock);
}

// Whether each byte of `bytes` is one of kWordBytes.
inline ByteBlock WordBytesOf(ByteBlock bytes) {
    const ByteBlock letter = (bytes | Splat(0x20)) - Splat('a') < Splat(26);
    const ByteBlock digit = bytes - Splat('0') < Splat(10);
    return letter | digit | (bytes == Splat('_')) | (bytes == Splat('$')) |
           (bytes >= Splat('\x80'));
}

}  // namespace report
