// Text written into memory already known to hold it: the same calls as CTextBuffer and
// CTextCounter, without a bounds check, for a piece whose room was bounded first.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "output/PaddedText.h"

// The room that a CTextSpan needs for the same calls: exact for texts, the longest a number
// can be for numbers, so that it costs an addition per field.
class CTextRoom {
public:
    CTextRoom& operator<<(std::string_view text) {
        m_size += text.size();
        return *this;
    }
    CTextRoom& operator<<(PaddedText padded) { return *this << padded.text; }
    CTextRoom& operator<<(char) {
        ++m_size;
        return *this;
    }
    CTextRoom& operator<<(std::int32_t) {
        m_size += kDigits;
        return *this;
    }
    CTextRoom& Tabs(std::int32_t count) {
        if (count > 0) {
            m_size += static_cast<std::size_t>(count);
        }
        return *this;
    }
    void EndLine() { ++m_size; }
    // The room of what CTextBuffer::WritePiece would pass on.
    template <class Compose>
    void WritePiece(const Compose& compose) {
        compose(*this);
    }

    std::size_t Size() const { return m_size; }

    static constexpr std::size_t kDigits = 11;  // "-2147483648"

private:
    std::size_t m_size = 0;
};

class CTextSpan {
public:
    // Writes from `at` on; the caller has made room for every byte it is handed.
    explicit CTextSpan(char* at) : m_at(at) {}

    // Copied as a range, which an empty view without storage (a node's empty word) may be.
    CTextSpan& operator<<(std::string_view text) {
        m_at = std::copy(text.begin(), text.end(), m_at);
        return *this;
    }
    // The bytes past a short text are overwritten by what follows it, or lie past the
    // piece, in the room CTextBuffer keeps behind its buffer.
    CTextSpan& operator<<(PaddedText padded) {
        if (padded.text.size() > PaddedText::kPadding) {
            return *this << padded.text;
        }
        std::memcpy(m_at, padded.text.data(), PaddedText::kPadding);
        m_at += padded.text.size();
        return *this;
    }
    CTextSpan& operator<<(char c) {
        *m_at++ = c;
        return *this;
    }
    // Decimal, as a stream writes it by default. Most numbers of the dumps (levels,
    // counts, flags) are a single digit, which is written without a call.
    CTextSpan& operator<<(std::int32_t number) {
        if (number >= 0 && number < 10) {
            *m_at++ = static_cast<char>('0' + number);
            return *this;
        }
        m_at = std::to_chars(m_at, m_at + CTextRoom::kDigits, number).ptr;
        return *this;
    }
    CTextSpan& Tabs(std::int32_t count) {
        if (count > 0) {
            std::memset(m_at, '\t', static_cast<std::size_t>(count));
            m_at += count;
        }
        return *this;
    }
    void EndLine() { *this << '\n'; }

    // One past the last byte written.
    char* End() const { return m_at; }

private:
    char* m_at;
};
