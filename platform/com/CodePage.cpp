#include "platform/com/CodePage.h"

#include <algorithm>

#include "platform/kernel/Errors.h"
#include "platform/kernel/Modules.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one character at `text[*at]` and moves past it. A sequence that is not UTF-8
// gives U+FFFD and moves past its longest valid beginning (at least one byte), so that
// each broken piece is replaced once.
char32_t DecodeUtf8(std::string_view text, std::size_t* at) {
    const auto lead = static_cast<unsigned char>(text[*at]);
    ++*at;
    if (lead < 0x80) {
        return lead;
    }
    int count = 0;
    char32_t value = 0;
    // The second byte's range rules out overlong forms, surrogates and values past
    // U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2;
        value = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3;
        value = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < count; ++i) {
        if (*at >= text.size()) {
            return kReplacement;
        }
        const auto byte = static_cast<unsigned char>(text[*at]);
        if (i == 0 ? (byte < low || byte > high) : !IsContinuation(byte)) {
            return kReplacement;
        }
        value = (value << 6) | (byte & 0x3Fu);
        ++*at;
    }
    return value;
}

// Decodes one character at `text[*at]`; an unpaired surrogate gives U+FFFD.
char32_t DecodeUtf16(std::u16string_view text, std::size_t* at) {
    const char16_t unit = text[*at];
    ++*at;
    if (unit >= 0xD800 && unit <= 0xDBFF && *at < text.size() && text[*at] >= 0xDC00 &&
        text[*at] <= 0xDFFF) {
        const char32_t value = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                               (static_cast<char32_t>(text[*at]) - 0xDC00);
        ++*at;
        return value;
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        return kReplacement;
    }
    return unit;
}

void AppendUtf16(char32_t value, std::u16string* out) {
    if (value >= 0x10000) {
        out->push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
    } else {
        out->push_back(static_cast<char16_t>(value));
    }
}

void AppendUtf8(char32_t value, std::string* out) {
    if (value < 0x80) {
        out->push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (value >> 6)));
        out->push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (value >> 12)));
        out->push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (value >> 18)));
        out->push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

bool KnownCodePage(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_UTF8;
}

// Copies a converted string out as the two calls do: its size when `outputSize` is 0,
// otherwise the units written or 0 when they do not fit.
template <typename Unit>
int CopyOut(const std::basic_string<Unit>& converted, Unit* output, int outputSize) {
    if (converted.size() > static_cast<std::size_t>(INT32_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int size = static_cast<int>(converted.size());
    if (outputSize == 0) {
        return size;
    }
    if (output == nullptr || outputSize < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(converted.begin(), converted.end(), output);
    return size;
}

// The input of the two calls: a length of -1 takes the text up to its NUL, NUL included.
template <typename Unit>
bool InputView(const Unit* input, int length, std::basic_string_view<Unit>* view) {
    if (input == nullptr || length < -1 || length == 0) {
        return false;
    }
    *view = length == -1
                ? std::basic_string_view<Unit>(input, std::char_traits<Unit>::length(input) + 1)
                : std::basic_string_view<Unit>(input, static_cast<std::size_t>(length));
    return true;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD /*flags*/, LPCSTR input, int length, LPWSTR output,
                        int outputSize) {
    std::string_view text;
    if (!KnownCodePage(codePage) || outputSize < 0 || !InputView(input, length, &text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CopyOut(platform::WideFromNarrow(text), output, outputSize);
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR input, int length, LPSTR output,
                        int outputSize, LPCSTR /*defaultChar*/, BOOL* usedDefaultChar) {
    std::u16string_view text;
    if (!KnownCodePage(codePage) || outputSize < 0 || !InputView(input, length, &text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Every character has a UTF-8 form: no default character is ever used.
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = FALSE;
    }
    return CopyOut(platform::NarrowFromWide(text), output, outputSize);
}

namespace platform {

std::u16string WideFromNarrow(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        AppendUtf16(DecodeUtf8(text, &at), &out);
    }
    return out;
}

std::string NarrowFromWide(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        AppendUtf8(DecodeUtf16(text, &at), &out);
    }
    return out;
}

BSTR BstrFromNarrow(std::string_view text) {
    const std::u16string wide = WideFromNarrow(text);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string NarrowFromBstr(BSTR text) {
    return NarrowFromWide(std::u16string_view(text == nullptr ? u"" : text, SysStringLen(text)));
}

}  // namespace platform
