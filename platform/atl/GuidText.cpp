#include "platform/atl/GuidText.h"

CGuidText::CGuidText(REFGUID guid) {
    WCHAR wide[kLength];
    if (StringFromGUID2(guid, wide, kLength) == kLength) {
        // Braces, hexadecimal digits and hyphens: the same characters in either width.
        for (int i = 0; i < kLength; ++i) {
            m_text[i] = static_cast<char>(wide[i]);
        }
    }
}
