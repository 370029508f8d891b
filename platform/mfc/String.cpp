/*
 * Builds a null-tolerant, length-aware string on std::string. Null text counts as empty wherever a
 * constructor, appending or Compare takes it, and the operator+ forms copy the left side and rely
 * on operator+= for the rest. Format and LoadString build their result apart from the stored text
 * and replace it at the end.
 */
#include "platform/mfc/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/kernel/Resources.h"
#include "platform/mfc/ModuleState.h"

namespace {

// The longest string a resource table holds is far below this; LoadString is cut here.
constexpr int kLongestResourceString = 4096;

}  // namespace

// std::string must not be built from a null pointer, so null becomes the empty string.
CString::CString(LPCSTR text) : m_text(text == nullptr ? "" : text) {}

// Reads exactly `length` characters, so `text` must hold that many; zero bytes among them are
// kept. A zero or negative length gives the empty string.
CString::CString(LPCSTR text, int length)
    : m_text(text == nullptr || length <= 0 ? std::string()
                                            : std::string(text, static_cast<std::size_t>(length))) {
}

CString::CString(char character, int repeat)
    : m_text(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, character) {}

int CString::Find(LPCSTR part, int start) const {
    // A start equal to the length is allowed: in "abc", Find("", 3) gives 3, while any other part
    // gives -1.
    if (part == nullptr || start < 0 || start > GetLength()) {
        return -1;
    }
    const std::size_t found = m_text.find(part, static_cast<std::size_t>(start));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int CString::Find(char character, int start) const {
    if (start < 0 || start > GetLength()) {
        return -1;
    }
    const std::size_t found = m_text.find(character, static_cast<std::size_t>(start));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

void CString::Format(LPCSTR format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    // The measuring pass uses up `arguments`, so the writing pass needs a list of its own.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length < 0) {
        m_text.clear();
        va_end(again);
        return;
    }
    // The extra character is for the terminator that vsnprintf writes; the resize below drops it
    // again. Since the result is built apart from m_text, an argument may point into this very
    // string.
    std::string formatted(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(formatted.data(), formatted.size(), format, again);
    va_end(again);
    formatted.resize(static_cast<std::size_t>(length));
    m_text = std::move(formatted);
}

BOOL CString::LoadString(UINT id) {
    char buffer[kLongestResourceString];
    const int length = ::LoadString(AfxGetResourceHandle(), id, buffer, kLongestResourceString);
    if (length <= 0) {
        return FALSE;
    }
    m_text.assign(buffer, static_cast<std::size_t>(length));
    return TRUE;
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(LPCSTR other) {
    if (other != nullptr) {
        m_text += other;
    }
    return *this;
}

CString& CString::operator+=(char other) {
    m_text += other;
    return *this;
}

CString operator+(const CString& left, const CString& right) {
    CString joined = left;
    joined += right;
    return joined;
}

CString operator+(const CString& left, LPCSTR right) {
    CString joined = left;
    joined += right;
    return joined;
}

CString operator+(LPCSTR left, const CString& right) {
    CString joined = left;
    joined += right;
    return joined;
}

// Compares up to the first zero byte and narrows strcmp's result to -1, 0 or 1.
int CString::Compare(LPCSTR other) const {
    const int order = std::strcmp(m_text.c_str(), other == nullptr ? "" : other);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
