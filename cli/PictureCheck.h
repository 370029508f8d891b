// Telling a whole PNG picture from what a failing renderer leaves behind.
#pragma once

#include <filesystem>
#include <string>

namespace cli {

// Empty when `picture` is a whole PNG picture: it starts with the PNG signature and ends
// with an IEND chunk. Otherwise what is wrong with it, in words that follow
// "graph.png was not drawn: ", `program` being the renderer's name. Reads only the
// first 8 and the last 12 bytes, however large the picture.
std::string CheckPicture(const std::filesystem::path& picture, const std::string& program);

}  // namespace cli
