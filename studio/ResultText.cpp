/*
 * Writes an HRESULT as short text for messages, with two success codes by name and other values in
 * hexadecimal.
 */
#include "studio/ResultText.h"

#include <cstdio>

namespace studio {

std::string ResultText(HRESULT result) {
    if (result == S_OK) {
        return "S_OK";
    }
    if (result == S_FALSE) {
        return "S_FALSE";
    }
    // "0x", eight digits and the terminating null take 11 of the 16 characters.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

}  // namespace studio
