/*
 * Hands the selected text to a COM caller as a new string, setting the result to null before
 * anything can fail.
 */
#include "studio/TextSelection.h"

#include "studio/ErrorInfo.h"

namespace studio {

HRESULT CTextSelection::get_Text(BSTR* text) {
    if (text == nullptr) {
        return E_POINTER;
    }
    *text = nullptr;
    if (m_unreadable) {
        return SetError(E_FAIL, "The selection's text cannot be read");
    }
    *text = platform::BstrFromNarrow(m_text);
    return *text == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace studio
