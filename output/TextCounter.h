// Counts the bytes that a CTextBuffer would pass on for the same calls, without making
// them: the size of a dump is known before it is written, in time per line, not per byte
// (a tree dump is mostly indentation, and can run to gigabytes).
#pragma once

#include <cstdint>
#include <string_view>

#include "output/PaddedText.h"

class CTextCounter {
public:
    CTextCounter& operator<<(std::string_view text) {
        m_size += text.size();
        return *this;
    }
    CTextCounter& operator<<(PaddedText padded) { return *this << padded.text; }
    CTextCounter& operator<<(char) {
        ++m_size;
        return *this;
    }
    CTextCounter& operator<<(std::int32_t number) {
        std::uint32_t magnitude = static_cast<std::uint32_t>(number);
        if (number < 0) {
            ++m_size;
            magnitude = 0u - magnitude;
        }
        m_size += Digits(magnitude);
        return *this;
    }
    CTextCounter& Tabs(std::int32_t count) {
        if (count > 0) {
            m_size += static_cast<std::uint64_t>(count);
        }
        return *this;
    }
    void EndLine() { ++m_size; }
    // What CTextBuffer::WritePiece would pass on.
    template <class Compose>
    void WritePiece(const Compose& compose) {
        compose(*this);
    }

    std::uint64_t Size() const { return m_size; }

private:
    // By comparisons, not a division per digit: the dumps count a number on nearly every
    // line, and most are a digit or two.
    static std::uint64_t Digits(std::uint32_t magnitude) {
        std::uint64_t digits = 1;
        for (std::uint32_t bound = 10; magnitude >= bound; bound *= 10) {
            ++digits;
            if (bound > 100'000'000) {
                break;
            }
        }
        return digits;
    }

    std::uint64_t m_size = 0;
};
