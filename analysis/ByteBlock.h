// Blocks of sixteen bytes compared at once, for the scans that read long runs of text: the
// analysis's line index and the report's cleaner and tokens.
#pragma once

#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace blocks {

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

// The sum of the sixteen bytes of `block`: summed in pairs into four 16-bit lanes of each
// half, those into the top lane by one multiplication, with no call for a count of bits the
// machine may lack.
inline std::size_t SumOfBytes(ByteBlock block) {
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFULL;
    constexpr std::uint64_t kLanes = 0x0001000100010001ULL;
    std::size_t sum = 0;
    for (const std::uint64_t half : Halves(block)) {
        const std::uint64_t pairs = (half & kEvenBytes) + ((half >> 8U) & kEvenBytes);
        sum += static_cast<std::size_t>((pairs * kLanes) >> 48U);
    }
    return sum;
}

// Whether any byte of `block` is not zero.
inline bool AnySet(ByteBlock block) {
    const auto halves = Halves(block);
    return (halves[0] | halves[1]) != 0;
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

}  // namespace blocks
