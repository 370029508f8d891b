// The selection of a text document.
#pragma once

#include "platform/com/Com.h"

// {4BBAEFF5-5C75-47A7-9CE1-B95F08ECD12B}
inline constexpr IID IID_ITextSelection = {
    0x4BBAEFF5, 0x5C75, 0x47A7, {0x9C, 0xE1, 0xB9, 0x5F, 0x08, 0xEC, 0xD1, 0x2B}};

struct ITextSelection : IDispatch {
    // The selected text; empty when nothing is selected, a failure code when it cannot
    // be read. The caller frees the string.
    virtual HRESULT get_Text(BSTR* text) = 0;

protected:
    ~ITextSelection() = default;
};
