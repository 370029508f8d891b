// Turning a line of the analysed text, which may hold any bytes, into text that dot can
// show in a label: valid UTF-8, no longer than a label should be, escaped for DOT.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `bytes` with every byte that does not start a well-formed UTF-8 sequence (overlong
// forms, surrogates and code points past U+10FFFF included) and every control character
// but the tab turned into U+FFFD; tabs become a blank.
std::string ValidUtf8(std::string_view bytes);

// `text` (valid UTF-8) cut to at most `most` characters, the last of them an ellipsis
// when anything was cut.
std::string Shortened(std::string_view text, std::size_t most);

// `text` as the inside of a DOT string that dot shows as it reads: quotes and
// backslashes escaped, and "&" written as an entity, since dot reads "&lt;" as "<".
std::string DotEscaped(std::string_view text);
