// CComBSTR: a COM string that frees itself. Copies are new strings; a null string and an
// empty one both have length 0.
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "platform/com/Com.h"

class CComBSTR {
public:
    CComBSTR() = default;
    explicit CComBSTR(LPCOLESTR text) : m_str(SysAllocString(text)) {}
    CComBSTR(LPCOLESTR text, UINT length) : m_str(SysAllocStringLen(text, length)) {}
    // Through the ANSI code page.
    explicit CComBSTR(std::string_view text) : m_str(platform::BstrFromNarrow(text)) {}
    CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
    CComBSTR(CComBSTR&& other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}
    ~CComBSTR() { SysFreeString(m_str); }

    CComBSTR& operator=(const CComBSTR& other) {
        if (this != std::addressof(other)) {
            Attach(other.Copy());
        }
        return *this;
    }
    CComBSTR& operator=(CComBSTR&& other) noexcept {
        if (this != std::addressof(other)) {
            Attach(std::exchange(other.m_str, nullptr));
        }
        return *this;
    }

    UINT Length() const { return SysStringLen(m_str); }
    operator BSTR() const { return m_str; }
    // For an out-parameter; frees the string held first.
    BSTR* operator&() {
        Empty();
        return &m_str;
    }
    bool operator!() const { return m_str == nullptr; }

    // A new string with the same characters, embedded NULs included; the caller frees it.
    BSTR Copy() const {
        return m_str == nullptr ? nullptr : SysAllocStringLen(m_str, SysStringLen(m_str));
    }
    void Attach(BSTR text) {
        SysFreeString(m_str);
        m_str = text;
    }
    BSTR Detach() { return std::exchange(m_str, nullptr); }
    void Empty() { Attach(nullptr); }

    BSTR m_str = nullptr;
};
