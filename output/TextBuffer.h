// Text composed in memory and handed to a stream in large pieces: a stream insertion per
// field costs more than the field itself on dumps of many short lines. The pieces are
// written into a buffer of fixed size with a bounds check per field and no other work, as
// a dump is mostly short lines of a few fields each.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#include "output/TextSpan.h"

class CTextBuffer {
public:
    // The buffer keeps room behind it for what a CTextSpan writes past a short padded text.
    explicit CTextBuffer(std::ostream& out)
        : m_out(out), m_buffer(new char[kSize + PaddedText::kPadding]) {}
    // Hands on what is left and flushes the stream.
    ~CTextBuffer() {
        Pass();
        m_out.flush();
    }
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    CTextBuffer& operator<<(std::string_view text) {
        if (text.size() <= kSize - m_used) {
            std::memcpy(m_buffer.get() + m_used, text.data(), text.size());
            m_used += text.size();
        } else {
            PutLong(text);
        }
        return *this;
    }
    CTextBuffer& operator<<(PaddedText padded) { return *this << padded.text; }
    CTextBuffer& operator<<(char c) {
        Make(1);
        m_buffer[m_used++] = c;
        return *this;
    }
    // Decimal, as a stream writes it by default.
    CTextBuffer& operator<<(std::int32_t number) {
        Make(kDigits);
        m_used = static_cast<std::size_t>(
            std::to_chars(m_buffer.get() + m_used, m_buffer.get() + kSize, number).ptr -
            m_buffer.get());
        return *this;
    }
    CTextBuffer& Tabs(std::int32_t count) {
        for (auto left = static_cast<std::size_t>(std::max(count, 0)); left > 0;) {
            Make(1);
            const std::size_t piece = std::min(left, kSize - m_used);
            std::memset(m_buffer.get() + m_used, '\t', piece);
            m_used += piece;
            left -= piece;
        }
        return *this;
    }
    void EndLine() { *this << '\n'; }

    // Writes what `compose(text)` writes, `compose` taking any of CTextBuffer, CTextCounter,
    // CTextRoom and CTextSpan: the piece's room is bounded, then it is written into room
    // taken for it at once. The bound costs an addition per field, a bounds check per
    // field costs more; a piece that might not fit the buffer is written field by field.
    template <class Compose>
    void WritePiece(const Compose& compose) {
        CTextRoom room;
        compose(room);
        if (room.Size() > kSize) {
            compose(*this);
            return;
        }
        Make(room.Size());
        CTextSpan span(m_buffer.get() + m_used);
        compose(span);
        m_used = static_cast<std::size_t>(span.End() - m_buffer.get());
    }

private:
    static constexpr std::size_t kSize = std::size_t{64} * 1024;
    static constexpr std::size_t kDigits = 11;  // "-2147483648"

    // Room for `count` more bytes, handing on what is there when there is not.
    void Make(std::size_t count) {
        if (count > kSize - m_used) {
            Pass();
        }
    }
    void PutLong(std::string_view text) {
        Pass();
        m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    void Pass() {
        m_out.write(m_buffer.get(), static_cast<std::streamsize>(m_used));
        m_used = 0;
    }

    std::ostream& m_out;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
};
