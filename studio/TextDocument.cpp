/*
 * Holds a file's bytes and the offset at which each line starts, and copies the chosen part into
 * one selection object. That object is made in FinalConstruct and must exist before any text is
 * set, since SetText clears it.
 */
#include "studio/TextDocument.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace studio {

HRESULT CTextDocument::FinalConstruct() {
    const HRESULT result = CComObject<CTextSelection>::CreateInstance(&m_selection);
    if (SUCCEEDED(result)) {
        m_selection->AddRef();
    }
    return result;
}

void CTextDocument::FinalRelease() {
    if (m_selection != nullptr) {
        m_selection->Release();
        m_selection = nullptr;
    }
}

HRESULT CTextDocument::get_Selection(IDispatch** selection) {
    if (selection == nullptr) {
        return E_POINTER;
    }
    *selection = m_selection;
    // The caller gets a reference of its own to release. It is the same object each time, so later
    // selections show through it.
    m_selection->AddRef();
    return S_OK;
}

std::string CTextDocument::Open(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "cannot open '" + path + "': " + std::strerror(errno);
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) {
        return "cannot read '" + path + "'";
    }
    SetText(bytes.str());
    return "";
}

void CTextDocument::SetText(std::string text) {
    m_text = std::move(text);
    m_lineStarts.clear();
    // "a\nb" gives the starts 0 and 2; "a\n" gives only 0, with no empty line after it.
    for (std::size_t start = 0; start < m_text.size();) {
        m_lineStarts.push_back(start);
        const std::size_t end = m_text.find('\n', start);
        start = end == std::string::npos ? m_text.size() : end + 1;
    }
    SelectNone();
}

bool CTextDocument::SelectLines(std::size_t first, std::size_t last) {
    if (first == 0 || first > last || last > m_lineStarts.size()) {
        return false;
    }
    const std::size_t begin = m_lineStarts[first - 1];
    const std::size_t end = last < m_lineStarts.size() ? m_lineStarts[last] : m_text.size();
    m_selection->m_text = m_text.substr(begin, end - begin);
    return true;
}

void CTextDocument::SelectAll() {
    m_selection->m_text = m_text;
}

void CTextDocument::SelectNone() {
    m_selection->m_text.clear();
}

}  // namespace studio
