// DrawText: text broken into lines at "\r\n", "\n" and "\r" and, with DT_WORDBREAK,
// between words so that each line fits the rectangle's width; each line aligned on its own.
// Leading spaces count for the alignment; the spaces at a break between words belong to
// neither line. A word wider than the rectangle keeps a line of its own, whole.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextRun.h"

using platform::CFontObject;
using platform::CTextRun;

namespace {

constexpr int kTabStopInCharacters = 8;

bool Has(UINT format, UINT flag) {
    return (format & flag) != 0;
}

bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The text as it is drawn: prefix marks taken out (the character after a single "&" is
// underlined, "&&" is one "&"), line breaks dropped on a single line, tabs dropped unless
// they are expanded.
struct CPreparedText {
    std::string m_text;
    std::vector<std::size_t> m_underlined;  // bytes of m_text
};

CPreparedText Prepare(std::string_view text, UINT format) {
    CPreparedText prepared;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&' && !Has(format, DT_NOPREFIX)) {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                prepared.m_text += '&';
                ++i;
            } else if (i + 1 < text.size()) {
                prepared.m_underlined.push_back(prepared.m_text.size());
            }
            continue;
        }
        if ((c == '\r' || c == '\n') && Has(format, DT_SINGLELINE)) {
            continue;
        }
        if (c == '\t' && !Has(format, DT_EXPANDTABS)) {
            continue;
        }
        prepared.m_text += c;
    }
    return prepared;
}

// One line between hard breaks, measured in pieces between its tabs. A tab moves to the
// next stop after the pen, stops counted from where the measured piece starts.
class CHardLine {
public:
    CHardLine(const CFontObject& font, std::string_view text, std::size_t start, int tabWidth)
        : m_text(text), m_start(start), m_tabWidth(tabWidth) {
        std::size_t begin = 0;
        for (;;) {
            const std::size_t tab = std::min(text.find('\t', begin), text.size());
            m_segments.push_back(CSegment{
                begin, tab, std::make_unique<CTextRun>(font, text.substr(begin, tab - begin))});
            if (tab == text.size()) {
                break;
            }
            begin = tab + 1;
        }
    }

    std::string_view Text() const { return m_text; }
    std::size_t Start() const { return m_start; }  // of m_text in the prepared text

    // How far the pen moves from byte `from` to byte `to` of the line.
    int Width(std::size_t from, std::size_t to) const {
        int x = 0;
        for (std::size_t k = 0; k < m_segments.size(); ++k) {
            const CSegment& segment = m_segments[k];
            if (to <= segment.m_begin) {
                break;
            }
            if (from < segment.m_end) {
                const std::size_t a = std::max(from, segment.m_begin);
                const std::size_t b = std::min(to, segment.m_end);
                x += segment.m_run->EdgeAt(b - segment.m_begin) -
                     segment.m_run->EdgeAt(a - segment.m_begin);
            }
            const bool tabCrossed =
                k + 1 < m_segments.size() && from <= segment.m_end && segment.m_end < to;
            if (tabCrossed && m_tabWidth > 0) {
                x = (x / m_tabWidth + 1) * m_tabWidth;
            }
        }
        return x;
    }

    // The tab-free parts of [from, to), each with where it starts from `from`.
    template <class Visit>
    void ForEachPart(std::size_t from, std::size_t to, Visit visit) const {
        for (const CSegment& segment : m_segments) {
            const std::size_t a = std::max(from, segment.m_begin);
            const std::size_t b = std::min(to, segment.m_end);
            if (a < b) {
                visit(a, b, Width(from, a));
            }
        }
    }

private:
    struct CSegment {
        std::size_t m_begin;
        std::size_t m_end;
        std::unique_ptr<CTextRun> m_run;
    };

    std::string_view m_text;
    std::size_t m_start;
    int m_tabWidth;
    std::vector<CSegment> m_segments;
};

// A line as drawn: bytes [m_begin, m_end) of a hard line.
struct CLine {
    const CHardLine* m_hard;
    std::size_t m_begin;
    std::size_t m_end;
    int m_width;
};

bool HasNonSpace(std::string_view text, std::size_t from, std::size_t to) {
    return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(to),
                       [](char c) { return c != ' '; });
}

// Breaks a hard line between words so that each piece fits `width`, where it can.
void BreakWords(const CHardLine& hard, int width, std::vector<CLine>* lines) {
    const std::string_view text = hard.Text();
    const std::size_t size = text.size();
    std::size_t start = 0;
    for (;;) {
        std::size_t fits = start;  // the longest piece from `start` that fits
        for (std::size_t end = start + 1; end <= size; ++end) {
            if (end < size && !StartsCharacter(text[end])) {
                continue;
            }
            if (hard.Width(start, end) > width) {
                break;
            }
            fits = end;
        }
        if (fits == size) {
            lines->push_back(CLine{&hard, start, size, hard.Width(start, size)});
            return;
        }
        // Break at the last space that leaves a word on this line, else after the word.
        std::size_t cut = std::string_view::npos;
        for (std::size_t at = fits; at > start; --at) {
            if (at < size && text[at] == ' ' && HasNonSpace(text, start, at)) {
                cut = at;
                break;
            }
        }
        if (cut == std::string_view::npos) {
            const std::size_t wordStart = text.find_first_not_of(' ', start);
            cut = std::min(text.find(' ', wordStart), size);
        }
        std::size_t end = cut;
        while (end > start && text[end - 1] == ' ') {
            --end;
        }
        lines->push_back(CLine{&hard, start, end, hard.Width(start, end)});
        start = text.find_first_not_of(' ', cut);
        if (start == std::string_view::npos) {
            return;
        }
    }
}

// Splits at "\r\n", "\n" and "\r"; a break at the very end starts no further line.
std::vector<std::pair<std::size_t, std::size_t>> HardLines(std::string_view text, bool single) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    if (single) {
        lines.emplace_back(0, text.size());
        return lines;
    }
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t stop = std::min(text.find_first_of("\r\n", begin), text.size());
        lines.emplace_back(begin, stop);
        begin = stop;
        if (begin < text.size()) {
            begin += text.compare(begin, 2, "\r\n") == 0 ? 2U : 1U;
        }
    }
    return lines;
}

void DrawLine(cairo_t* cairo, const CFontObject& font, const CLine& line, int x, int top,
              const platform::CDeviceContext& context, const CPreparedText& prepared) {
    const TEXTMETRIC& metrics = font.Metrics();
    if (context.m_bkMode == OPAQUE) {
        platform::FillBox(cairo, x, top, x + line.m_width, top + metrics.tmHeight,
                          context.m_bkColor);
    }
    const int baseline = top + metrics.tmAscent;
    const CHardLine& hard = *line.m_hard;
    platform::SetSourceColour(cairo, context.m_textColor);
    hard.ForEachPart(line.m_begin, line.m_end, [&](std::size_t a, std::size_t b, int offset) {
        const CTextRun run(font, hard.Text().substr(a, b - a));
        run.Draw(cairo, x + offset, baseline);
    });
    for (const std::size_t marked : prepared.m_underlined) {
        if (marked < hard.Start() + line.m_begin || marked >= hard.Start() + line.m_end) {
            continue;
        }
        std::size_t at = marked - hard.Start();
        std::size_t next = at + 1;
        while (next < hard.Text().size() && !StartsCharacter(hard.Text()[next])) {
            ++next;
        }
        platform::FillBox(cairo, x + hard.Width(line.m_begin, at), baseline + 1,
                          x + hard.Width(line.m_begin, next), baseline + 2, context.m_textColor);
    }
}

}  // namespace

int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
    const platform::CDeviceContext* context = platform::ContextFromHandle(dc);
    if (context == nullptr || rect == nullptr || text == nullptr || !context->m_font->Realise()) {
        return 0;
    }
    const CFontObject& font = *context->m_font;
    const TEXTMETRIC& metrics = font.Metrics();
    const CPreparedText prepared = Prepare(platform::TextOf(text, count), format);
    const bool single = Has(format, DT_SINGLELINE);
    const std::string_view all = prepared.m_text;

    std::vector<std::unique_ptr<CHardLine>> hardLines;
    std::vector<CLine> lines;
    const int width = rect->right - rect->left;
    for (const auto& [begin, end] : HardLines(all, single)) {
        hardLines.push_back(
            std::make_unique<CHardLine>(font, all.substr(begin, end - begin), begin,
                                        kTabStopInCharacters * metrics.tmAveCharWidth));
        const CHardLine& hard = *hardLines.back();
        if (Has(format, DT_WORDBREAK) && !single) {
            BreakWords(hard, width, &lines);
        } else {
            lines.push_back(CLine{&hard, 0, hard.Text().size(), hard.Width(0, hard.Text().size())});
        }
    }

    const int lineHeight = metrics.tmHeight;
    const int height = static_cast<int>(lines.size()) * lineHeight;
    if (Has(format, DT_CALCRECT)) {
        int widest = 0;
        for (const CLine& line : lines) {
            widest = std::max(widest, line.m_width);
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    // Centring and bottom alignment are for a single line only.
    int top = rect->top;
    if (single && Has(format, DT_VCENTER)) {
        top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    } else if (single && Has(format, DT_BOTTOM)) {
        top = rect->bottom - lineHeight;
    }
    cairo_t* cairo = context->BeginDrawing();
    if (!Has(format, DT_NOCLIP)) {
        cairo_rectangle(cairo, rect->left, rect->top, width, rect->bottom - rect->top);
        cairo_clip(cairo);
    }
    for (const CLine& line : lines) {
        int x = rect->left;
        if (Has(format, DT_CENTER)) {
            x = rect->left + (width - line.m_width) / 2;
        } else if (Has(format, DT_RIGHT)) {
            x = rect->right - line.m_width;
        }
        DrawLine(cairo, font, line, x, top, *context, prepared);
        top += lineHeight;
    }
    cairo_destroy(cairo);
    return single && (Has(format, DT_VCENTER) || Has(format, DT_BOTTOM)) ? top - rect->top : height;
}
