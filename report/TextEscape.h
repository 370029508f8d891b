// Text as each format must carry it: JSON strings, XML attributes, HTML, CSV fields,
// URIs; and the UTF-8 check they rely on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace report {

// The offset of the first byte that is not part of well-formed UTF-8, or text.size().
std::size_t FirstNonUtf8(std::string_view text);

// A JSON string, quotes included. Bytes that are not UTF-8 become U+FFFD, so the
// document stays valid whatever a path holds.
std::string JsonString(std::string_view text);

// Text for an XML attribute value; characters XML 1.0 cannot hold become U+FFFD.
std::string XmlAttribute(std::string_view text);

// Text for HTML, as an element's content or an attribute's value: XML's rules serve.
inline std::string HtmlText(std::string_view text) {
    return XmlAttribute(text);
}

// Appends `text` to `row` as a CSV field, quoted when it holds a comma, a quote or a line
// end (RFC 4180).
void AppendCsvField(std::string& row, std::string_view text);

// A path as a URI reference: relative paths stay relative, absolute ones become file:
// URIs; bytes outside the unreserved set are percent-encoded.
std::string PathUri(std::string_view path);

}  // namespace report
