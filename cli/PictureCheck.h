// Telling a whole picture from what a failing renderer leaves behind.
#pragma once

#include <filesystem>
#include <string>

namespace cli {

// Empty when `picture` is whole, as its extension says: a PNG picture starts with the PNG
// signature and ends with an IEND chunk; an SVG picture starts with "<?xml" or "<svg" and
// ends with "</svg>" (blanks and line ends may follow). Otherwise what is wrong with it, in
// words that follow "graph.png was not drawn: " (or the name of the picture checked),
// `program` being the renderer's name.
// Reads only the first and the last few bytes, however large the picture.
std::string CheckPicture(const std::filesystem::path& picture, const std::string& program);

}  // namespace cli
