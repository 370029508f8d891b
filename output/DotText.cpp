/*
 * Prepares raw bytes for a DOT label in three steps that build on each other. ValidUtf8 comes
 * first, since Shortened finds characters by their lead bytes and relies on well-formed text.
 * DotEscaped comes last, so that no cut can fall inside an escape or an entity and the added
 * characters do not count towards the length.
 */
#include "output/DotText.h"

#include <cstdint>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The length of the well-formed sequence at the start of `bytes`, or 0 when there is none.
std::size_t SequenceLength(std::string_view bytes) {
    // Reads bytes[0] unchecked, so `bytes` must not be empty. For E2 80 A6 the lead gives 2, the
    // next byte 0x80 and the last 0x2026; that is not below `least`, 0x800, so the length is 3. C0
    // 80 gives 0, below 0x80, and is refused as overlong.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    std::uint32_t least = 0;
    if (lead < 0x80U) {
        return 1;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        point = lead & 0x1FU;
        least = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        point = lead & 0x0FU;
        least = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        point = lead & 0x07U;
        least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    for (std::size_t index = 1; index < length; ++index) {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        point = (point << 6U) | (byte & 0x3FU);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < least || surrogate || point > 0x10FFFF ? 0 : length;
}

}  // namespace

std::string ValidUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = SequenceLength(bytes);
        const auto first = static_cast<unsigned char>(bytes[0]);
        if (length == 0) {
            text += kReplacement;
            // Only one byte is dropped, so a whole character right after a broken lead byte is
            // still found; E2 80 at the end of the text gives two replacements.
            bytes.remove_prefix(1);
            continue;
        }
        if (first == '\t') {
            text += ' ';
        } else if (first < 0x20U || first == 0x7FU) {
            text += kReplacement;
        } else {
            text += bytes.substr(0, length);
        }
        bytes.remove_prefix(length);
    }
    return text;
}

std::string Shortened(std::string_view text, std::size_t most) {
    // Where each character starts; the cut falls on one of these, never inside one.
    std::size_t characters = 0;
    std::size_t keep = text.size();
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (IsContinuation(static_cast<unsigned char>(text[index]))) {
            continue;
        }
        // With `most` 3, "abcd" sets keep to 2 at the "c", and the "d" is one character too many,
        // so the result is "ab" and the ellipsis; "abc" ends the loop uncut.
        if (characters + 1 == most) {
            keep = index;
        }
        if (++characters > most) {
            return std::string(text.substr(0, keep)) + std::string(kEllipsis);
        }
    }
    return std::string(text);
}

std::string DotEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Single bytes suffice: those of a longer UTF-8 sequence are 0x80 or above and match no case.
    for (const char c : text) {
        switch (c) {
            case '"':
                escaped += "\\\"";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            case '&':
                escaped += "&amp;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}
