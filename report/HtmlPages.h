// The pages of the html report: one per function, its text beside its flow graph, and
// the index that lists them all. Plain text in, HTML out; writing them is HtmlSite's job.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "report/FileReport.h"
#include "report/ReportRun.h"
#include "report/Thresholds.h"

namespace report {

// What a page shows of its graph: the SVG that dot drew, or why there is none.
struct PagePicture {
    std::string svg;   // dot's SVG document; empty when none was drawn
    std::string note;  // why none was drawn, or how it was; may be empty
};

// The page of the `function`th function of the `file`th file, in the site's pages/ folder:
// "3/1.html". A folder per file spreads the pages, which the workers write at once, over
// many folders.
std::string PageName(std::size_t file, std::size_t function);

// The page of one function that kept its graph and text.
std::string FunctionPage(const std::string& path, const ReportedFunction& reported,
                         const PagePicture& picture);

// The row of the index table for one function, linking its page.
std::string IndexRow(const std::string& path, const ReportedFunction& reported,
                     const std::string& page);

// The index page around `rows`; `skipped` names the files left out and why.
std::string IndexPage(const std::string& rows, const ReportSummary& summary,
                      const std::vector<std::string>& skipped, const Thresholds& thresholds);

}  // namespace report
