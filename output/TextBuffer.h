// Text composed in memory and handed to a stream in large pieces: a stream insertion per
// field costs more than the field itself on dumps of many short lines.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

class CTextBuffer {
public:
    explicit CTextBuffer(std::ostream& out) : m_out(out) {}
    // Hands on what is left and flushes the stream.
    ~CTextBuffer() {
        Pass();
        m_out.flush();
    }
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    CTextBuffer& operator<<(std::string_view text) {
        m_text.append(text);
        return *this;
    }
    CTextBuffer& operator<<(char c) {
        m_text.push_back(c);
        return *this;
    }
    // Decimal, as a stream writes it by default.
    CTextBuffer& operator<<(std::int32_t number) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        m_text.append(digits, end);
        return *this;
    }
    CTextBuffer& Tabs(std::int32_t count) {
        if (count > 0) {
            m_text.append(static_cast<std::size_t>(count), '\t');
        }
        return *this;
    }
    // Ends a line; hands the text on once enough has gathered.
    void EndLine() {
        m_text.push_back('\n');
        if (m_text.size() >= kPiece) {
            Pass();
        }
    }

private:
    static constexpr std::size_t kPiece = std::size_t{64} * 1024;

    void Pass() {
        m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

    std::ostream& m_out;
    std::string m_text;
};
