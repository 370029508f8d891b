// The bytes that make up words (identifiers, keywords, numbers) in C and C++ text.
#pragma once

#include <array>
#include <cstddef>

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

}  // namespace report
