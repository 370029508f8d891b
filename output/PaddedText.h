// A text whose storage may be read, and whose destination in a CTextSpan written, up to
// kPadding bytes from its start whatever its length: a span copies a short one in one
// fixed move instead of a call. Every other writer takes it as the text it is.
#pragma once

#include <cstddef>
#include <string_view>

struct PaddedText {
    static constexpr std::size_t kPadding = 16;

    std::string_view text;
};
