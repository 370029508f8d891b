/*
 * Makes text fit for JSON, XML, CSV and URIs, and finds where a text stops being UTF-8. The JSON
 * and XML escapers share one walk over whole UTF-8 sequences, which hands them U+FFFD for a stray
 * byte, so they emit well-formed UTF-8 for any input. The CSV and URI functions go byte by byte
 * without that check: CSV passes odd bytes through and the URI percent-encodes them. Nothing is
 * kept between calls.
 */
#include "report/TextEscape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "report/WordBytes.h"

namespace report {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                    '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

// The length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    // `at` must be less than text.size(), as the lead byte is read unchecked.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start an overlong form
    // of an ASCII character, so none of them may lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
        // encode a surrogate, U+D800 to U+DFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t next = 1; next < length; ++next) {
        const auto byte = static_cast<unsigned char>(text[at + next]);
        // Only the second byte has the narrowed range; later ones may be anything from 0x80 to
        // 0xBF.
        if (byte < (next == 1 ? low : 0x80) || byte > (next == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// Calls `character` with each character of `text`, or with U+FFFD for a stray byte.
template <typename Character>
void ForEachCharacter(std::string_view text, Character character) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = SequenceLength(text, at);
        character(length == 0 ? kReplacement : text.substr(at, length));
        // A bad lead is passed alone, so a good character right after it survives: E2 82 41 gives
        // two U+FFFD and then 'A'.
        at += length == 0 ? 1 : length;
    }
}

}  // namespace

std::size_t FirstNonUtf8(std::string_view text) {
    // Source files are mostly ASCII: 32 bytes at a time while none has its top bit, then
    // eight, so that a rare other character costs a few steps of eight.
    constexpr std::size_t kStep = 2 * sizeof(ByteBlock);
    constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
    for (std::size_t at = 0; at < text.size();) {
        const char* const bytes = text.data() + at;
        // Or-ing the two blocks keeps a top bit set in either, so one comparison covers all 32
        // bytes. The size test comes first, so that no load reads past the text.
        if (at + kStep <= text.size() &&
            !AnySet((LoadBlock(bytes) | LoadBlock(bytes + sizeof(ByteBlock))) >= Splat('\x80'))) {
            at += kStep;
            continue;
        }
        std::uint64_t eight = 0;
        if (at + sizeof eight <= text.size()) {
            std::memcpy(&eight, bytes, sizeof eight);
            if ((eight & kTopBits) == 0) {
                at += sizeof eight;
                continue;
            }
        }
        // Reached with a non-ASCII byte among the next eight or fewer than eight bytes left. It
        // passes one character, then the faster steps are tried again.
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            return at;
        }
        at += length;
    }
    return text.size();
}

std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    ForEachCharacter(text, [&](std::string_view character) {
        const auto byte = static_cast<unsigned char>(character[0]);
        if (character == "\"" || character == "\\") {
            quoted += '\\';
            quoted += character;
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            quoted += character;
        }
    });
    return quoted + "\"";
}

std::string XmlAttribute(std::string_view text) {
    std::string escaped;
    ForEachCharacter(text, [&](std::string_view character) {
        const auto byte = static_cast<unsigned char>(character[0]);
        if (character == "&") {
            escaped += "&amp;";
        } else if (character == "<") {
            escaped += "&lt;";
        } else if (character == ">") {
            escaped += "&gt;";
        } else if (character == "\"") {
            escaped += "&quot;";
        } else if (character == "'") {
            escaped += "&apos;";
        } else if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            // A character reference would not help here, since XML 1.0 forbids &#1; as much as the
            // raw byte.
            escaped += kReplacement;
        } else if (byte < 0x20) {
            // Written raw, a tab or line end in an attribute would be normalised to a space by the
            // parser; as a reference, &#9; for a tab, it survives.
            escaped += "&#" + std::to_string(byte) + ";";
        } else {
            escaped += character;
        }
    });
    return escaped;
}

void AppendCsvField(std::string& row, std::string_view text) {
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) {
        row += text;
        return;
    }
    // Inside the quotes each quote is doubled: a"b becomes "a""b".
    row += '"';
    for (const char c : text) {
        row += c;
        if (c == '"') {
            row += '"';
        }
    }
    row += '"';
}

std::string PathUri(std::string_view path) {
    std::string uri = !path.empty() && path[0] == '/' ? "file://" : "";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~' || c == '/';
        if (unreserved) {
            uri += c;
        } else {
            // A colon is encoded too, so "a:b" becomes "a%3Ab" and its start cannot be read as a
            // scheme.
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

}  // namespace report
