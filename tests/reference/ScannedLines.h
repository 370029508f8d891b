// The parser's line answers in their straightforward form: every question rescans the
// lines as the construct steps leave them. The tests hold CLineIndex against these.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "analysis/LineIndex.h"
#include "analysis/WordSearcher.h"

namespace reference {

class CScannedLines final {
public:
    // Keeps the list and the searcher; both must outlive every question.
    void Reset(const PreparedLines& lines, CWordSearcher& searcher) {
        m_lines = &lines;
        m_searcher = &searcher;
    }
    // Nothing to do: every question reads the lines as they are now.
    void Update(std::size_t, std::string_view, CWordSearcher&) {}

    std::size_t ClosingBrace(std::size_t input) const {
        int count = 1;
        for (std::size_t position = input + 1; position < m_lines->size(); ++position) {
            count += Holds(position, "{") ? 1 : 0;
            count -= Holds(position, "}") ? 1 : 0;
            if (count == 0) {
                return position;
            }
        }
        return m_lines->size();
    }

    bool IsPlainBlock(std::size_t first, std::size_t last) const {
        for (std::size_t position = first; position < last && position < m_lines->size();
             ++position) {
            if (ConstructAt(position) != Construct::kNone) {
                return false;
            }
        }
        return true;
    }

    Construct ConstructAt(std::size_t line) const {
        if (line >= m_lines->size()) {
            return Construct::kNone;
        }
        if (Holds(line, "if")) {
            return Construct::kIf;
        }
        if (Holds(line, "while")) {
            return Construct::kWhile;
        }
        if (Holds(line, "do")) {
            return Construct::kDo;
        }
        return Holds(line, "switch") ? Construct::kSwitch : Construct::kNone;
    }

    bool HoldsOpeningBrace(std::size_t line) const {
        return line < m_lines->size() && Holds(line, "{");
    }

private:
    bool Holds(std::size_t position, const char* word) const {
        return m_searcher->Search((*m_lines)[position], word);
    }

    const PreparedLines* m_lines = nullptr;
    CWordSearcher* m_searcher = nullptr;
};

}  // namespace reference
