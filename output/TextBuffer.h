// Text composed in memory and handed to a stream in large pieces: a stream insertion per
// field costs more than the field itself on dumps of many short lines. The pieces are
// written into a buffer of fixed size with a bounds check per field and no other work, as
// a dump is mostly short lines of a few fields each. The stream is handed whole chunks of
// the same size, a multiple of the page, but the last: a write that begins or ends inside a
// page of the file costs the file system more (8.8 MB written in chunks of 65,000 bytes took
// 1.4 times as long as in chunks of 64 KiB).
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
    // The buffer holds a chunk and what may run past it: a piece no longer than a chunk,
    // and the room a CTextSpan writes past a short padded text.
    explicit CTextBuffer(std::ostream& out)
        : m_out(out), m_buffer(new char[2 * kChunk + PaddedText::kPadding]) {}
    // Hands on what is left and flushes the stream.
    ~CTextBuffer() {
        m_out.write(m_buffer.get(), static_cast<std::streamsize>(m_used));
        m_out.flush();
    }
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    CTextBuffer& operator<<(std::string_view text) {
        if (text.size() <= kChunk) {
            // Copied as a range, which an empty view without storage may be.
            std::copy(text.begin(), text.end(), m_buffer.get() + m_used);
            m_used += text.size();
            PassChunks();
        } else {
            PutLong(text);
        }
        return *this;
    }
    CTextBuffer& operator<<(PaddedText padded) { return *this << padded.text; }
    CTextBuffer& operator<<(char c) {
        m_buffer[m_used++] = c;
        PassChunks();
        return *this;
    }
    // Decimal, as a stream writes it by default.
    CTextBuffer& operator<<(std::int32_t number) {
        char* const at = m_buffer.get() + m_used;
        m_used += static_cast<std::size_t>(std::to_chars(at, at + kDigits, number).ptr - at);
        PassChunks();
        return *this;
    }
    CTextBuffer& Tabs(std::int32_t count) {
        for (auto left = static_cast<std::size_t>(std::max(count, 0)); left > 0;) {
            const std::size_t piece = std::min(left, kChunk);
            std::memset(m_buffer.get() + m_used, '\t', piece);
            m_used += piece;
            left -= piece;
            PassChunks();
        }
        return *this;
    }
    void EndLine() { *this << '\n'; }

    // Writes what `compose(text)` writes, `compose` taking any of CTextBuffer, CTextCounter,
    // CTextRoom and CTextSpan: the piece's room is bounded, then it is written into room
    // taken for it at once. The bound costs an addition per field, a bounds check per
    // field costs more; a piece that might not fit a chunk is written field by field.
    template <class Compose>
    void WritePiece(const Compose& compose) {
        CTextRoom room;
        compose(room);
        if (room.Size() > kChunk) {
            compose(*this);
            return;
        }
        CTextSpan span(m_buffer.get() + m_used);
        compose(span);
        m_used = static_cast<std::size_t>(span.End() - m_buffer.get());
        PassChunks();
    }

private:
    static constexpr std::size_t kChunk = std::size_t{64} * 1024;
    static constexpr std::size_t kDigits = 11;  // "-2147483648"

    // Hands on the whole chunks the buffer holds and keeps the rest, less than a chunk, at
    // its start: every write adds at most a chunk to that.
    void PassChunks() {
        if (m_used < kChunk) {
            return;
        }
        m_out.write(m_buffer.get(), static_cast<std::streamsize>(kChunk));
        m_used -= kChunk;
        std::memmove(m_buffer.get(), m_buffer.get() + kChunk, m_used);
    }
    void PutLong(std::string_view text) {
        while (!text.empty()) {
            const std::size_t piece = std::min(text.size(), kChunk);
            std::memcpy(m_buffer.get() + m_used, text.data(), piece);
            m_used += piece;
            text.remove_prefix(piece);
            PassChunks();
        }
    }

    std::ostream& m_out;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;  // less than a chunk between calls
};
