// A document that holds text: the IDE's documents answer this query only when they are
// text documents.
#pragma once

#include "platform/com/Com.h"

// {4BDCB0A2-AA0D-4058-8193-BD2DC9BF3DE7}
inline constexpr IID IID_ITextDocument = {
    0x4BDCB0A2, 0xAA0D, 0x4058, {0x81, 0x93, 0xBD, 0x2D, 0xC9, 0xBF, 0x3D, 0xE7}};

struct ITextDocument : IDispatch {
    // The document's selection, always given for a text document.
    virtual HRESULT get_Selection(IDispatch** selection) = 0;

protected:
    ~ITextDocument() = default;
};
