// The html report's pictures: dot -Tsvg over the labelled graphs, several graphs to one
// dot process, since starting dot costs more than drawing a small graph.
#pragma once

#include <chrono>
#include <filesystem>

#include "report/HtmlSite.h"

namespace cli {

// A drawer that runs `program` on DOT files it writes into `scratch` and reads the SVG
// files dot writes beside them, removing both. A dot that has not finished within
// `bound` is killed; the graphs it drew by then are kept.
report::GraphDrawer DotDrawer(std::filesystem::path program, std::filesystem::path scratch,
                              std::chrono::seconds bound);

}  // namespace cli
