// CString: the framework's narrow string (UTF-8, this platform's ANSI code page), with
// printf-style formatting and strings loaded from the current module's resources.
#pragma once

#include <string>

#include "platform/kernel/Types.h"

class CString {
public:
    CString() = default;
    CString(LPCSTR text);  // NOLINT(google-explicit-constructor): converts like the platform's
    CString(LPCSTR text, int length);
    CString(char character, int repeat);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty() ? TRUE : FALSE; }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text[static_cast<std::size_t>(index)]; }

    // The position of the first `part` (or character) at or after `start`; -1 when there
    // is none.
    int Find(LPCSTR part, int start = 0) const;
    int Find(char character, int start = 0) const;

    // Formats like printf ("%3d" pads to three characters, never cuts).
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    // Loads string `id` of the current module's resources (AfxGetResourceHandle); FALSE,
    // leaving the string as it was, when there is no such string.
    BOOL LoadString(UINT id);

    operator LPCSTR() const { return m_text.c_str(); }  // NOLINT(google-explicit-constructor)

    CString& operator+=(const CString& other);
    CString& operator+=(LPCSTR other);
    CString& operator+=(char other);

    friend CString operator+(const CString& left, const CString& right);
    friend CString operator+(const CString& left, LPCSTR right);
    friend CString operator+(LPCSTR left, const CString& right);

    // Byte-wise, as the platform's Compare does.
    int Compare(LPCSTR other) const;
    friend bool operator==(const CString& left, const CString& right) {
        return left.m_text == right.m_text;
    }
    friend bool operator==(const CString& left, LPCSTR right) { return left.Compare(right) == 0; }
    friend bool operator<(const CString& left, const CString& right) {
        return left.m_text < right.m_text;
    }

private:
    std::string m_text;
};
