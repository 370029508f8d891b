// CGuidText: a GUID in its registry form ("{XXXXXXXX-...}") in a buffer of its own, made
// without allocating, so that registration has no failure of its own to report.
#pragma once

#include "platform/com/Com.h"

class CGuidText {
public:
    explicit CGuidText(REFGUID guid);

    LPCSTR Text() const { return m_text; }

private:
    static constexpr int kLength = 39;  // the braced form and its NUL
    char m_text[kLength] = "";
};
