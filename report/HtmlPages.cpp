/*
 * Builds the report's HTML in memory and returns it as strings; nothing here touches a file or
 * keeps state between calls. FunctionPage joins a function's figures, its numbered source lines,
 * the picture and a JSON table of node lines into one page. IndexRow gives one table row, and
 * IndexPage takes the gathered rows as finished HTML. Headings and figure cells line up because
 * both walk kMetrics in its order. Names, paths, source text and notes go through HtmlText on
 * their way in, while the SVG and the rows are inserted as they come.
 */
#include "report/HtmlPages.h"

#include <string_view>

#include "report/TextEscape.h"

namespace report {
namespace {

constexpr std::string_view kHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

// "12-30": the lines of a function, as its page names them.
std::string LineSpan(const FoundFunction& function) {
    return std::to_string(function.start) + "-" + std::to_string(function.end);
}

// Each metric's cell, marked when past its threshold.
std::string FigureCells(const ReportedFunction& reported) {
    std::string cells;
    for (const Metric metric : kMetrics) {
        // `past` holds one bit per metric, so a function over two thresholds gets two marked
        // cells.
        const bool past = (reported.past & Bit(metric)) != 0;
        cells += past ? "<td class=\"past\">" : "<td>";
        cells += std::to_string(reported.function.figures[Index(metric)]) + "</td>";
    }
    return cells;
}

// The function's text, each line an element with the id L<line in the file>.
std::string SourceLines(const ReportedFunction& reported) {
    std::string html = "<div class=\"source\" id=\"source\">\n";
    std::string_view text = reported.text;
    std::uint32_t number = reported.function.start;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The split is at the newline, so with CRLF line ends the carriage return is still on the
        // line.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::string n = std::to_string(number);
        html += "<div class=\"line\" id=\"L";
        html += n;
        html += "\"><span class=\"number\">";
        html += n;
        html += "</span><code>";
        html += HtmlText(line);
        html += "</code></div>\n";
        // A last line without a newline has `end` at npos, where end + 1 would wrap to 0, remove
        // nothing and loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
    }
    return html + "</div>\n";
}

// dot's SVG document as an element of the page: its XML prologue and doctype go.
std::string_view SvgElement(std::string_view svg) {
    // Without an "<svg" the result is empty, and the page's graph element holds no picture. The
    // view points into the caller's text, which must outlive it.
    const std::size_t start = svg.find("<svg");
    return start == std::string_view::npos ? std::string_view() : svg.substr(start);
}

// Each node's lines for the page's script, {"node3": [12, 14], ...}; nodes whose lines are
// not known are left out.
std::string NodeLinesJson(const FunctionGraph& graph) {
    std::string json = "{";
    for (const NodeLines& node : graph.nodes) {
        if (node.first == 0) {
            continue;
        }
        json += (json.size() > 1 ? ", \"node" : "\"node") + std::to_string(node.node) + "\": [" +
                std::to_string(node.first) + ", " + std::to_string(node.last) + "]";
    }
    return json + "}";
}

}  // namespace

std::string PageName(std::size_t file, std::size_t function) {
    return std::to_string(file) + "/" + std::to_string(function) + ".html";
}

std::string FunctionPage(const std::string& path, const ReportedFunction& reported,
                         const PagePicture& picture) {
    const FoundFunction& function = reported.function;
    const std::string name = HtmlText(function.name);
    std::string html(kHead);
    // The page lies two folders below the site's root, as pages/3/1.html does, hence the ../../ in
    // its links.
    html +=
        "<title>" + name +
        " - quillmoss</title>\n"
        "<link rel=\"stylesheet\" href=\"../../site.css\">\n</head>\n<body class=\"function\">\n"
        "<header>\n<p><a href=\"../../index.html\">All functions</a></p>\n<h1>" +
        name + "</h1>\n<p class=\"where\">" + HtmlText(path) + ", lines " + LineSpan(function) +
        "</p>\n<table class=\"figures\">\n<tr>";
    for (const Metric metric : kMetrics) {
        html += "<th>" + std::string(MetricName(metric)) + "</th>";
    }
    html += "</tr>\n<tr>" + FigureCells(reported) + "</tr>\n</table>\n</header>\n<main>\n" +
            SourceLines(reported) + "<div class=\"graph\" id=\"graph\">\n";
    // A note may also stand above a picture, to say how it was drawn.
    if (!picture.note.empty()) {
        html += "<p class=\"note\">" + HtmlText(picture.note) + "</p>\n";
    }
    // The JSON element comes before page.js: a plain script runs as soon as the parser reaches it
    // and finds only the elements above it.
    html += std::string(SvgElement(picture.svg)) +
            "</div>\n</main>\n<script type=\"application/json\" id=\"node-lines\">" +
            NodeLinesJson(reported.graph) +
            "</script>\n<script src=\"../../page.js\"></script>\n</body>\n</html>\n";
    return html;
}

std::string IndexRow(const std::string& path, const ReportedFunction& reported,
                     const std::string& page) {
    const FoundFunction& function = reported.function;
    // One metric past its threshold marks the whole row; FigureCells then marks which one. `page`
    // is relative to pages/, so that folder is put before it.
    return std::string(reported.past != 0 ? "<tr class=\"past\">" : "<tr>") + "<td>" +
           HtmlText(path) + "</td><td><a href=\"pages/" + page + "\">" + HtmlText(function.name) +
           "</a></td><td>" + std::to_string(function.line) + "</td>" + FigureCells(reported) +
           "</tr>\n";
}

std::string IndexPage(const std::string& rows, const ReportSummary& summary,
                      const std::vector<std::string>& skipped, const Thresholds& thresholds) {
    std::string limits;
    for (const Metric metric : kMetrics) {
        // A metric without a limit is not named; with no limits at all the summary drops the
        // parentheses too.
        if (const auto& limit = thresholds.limits[Index(metric)]) {
            limits += (limits.empty() ? "" : ", ") + std::string(MetricName(metric)) + " " +
                      std::to_string(*limit);
        }
    }
    // The rows are most of the page (a megabyte for 10,000 functions): room for them is
    // made once and they are copied once.
    std::string html;
    // The 4096 bytes are for the page around the rows; a long list of skipped files may still make
    // the string grow.
    html.reserve(rows.size() + 4096);
    html += kHead;
    // summary.files counts the skipped files too, so they are taken off: 12 files with 2 skipped
    // read as 10.
    html +=
        "<title>Functions - quillmoss</title>\n"
        "<link rel=\"stylesheet\" href=\"site.css\">\n</head>\n<body class=\"index\">\n"
        "<header>\n<h1>Functions</h1>\n<p class=\"summary\">" +
        std::to_string(summary.functions) + " functions in " +
        std::to_string(summary.files - summary.skipped) + " files; " +
        std::to_string(summary.past) + " past a threshold" +
        (limits.empty() ? std::string() : " (" + HtmlText(limits) + ")") +
        ".</p>\n<p><label>Filter by name <input id=\"filter\" type=\"search\" "
        "autocomplete=\"off\"></label></p>\n</header>\n<main>\n"
        "<table id=\"functions\">\n<thead><tr>"
        "<th data-kind=\"text\"><button type=\"button\">file</button></th>"
        "<th data-kind=\"text\"><button type=\"button\">name</button></th>"
        "<th data-kind=\"number\"><button type=\"button\">line</button></th>";
    for (const Metric metric : kMetrics) {
        html += "<th data-kind=\"number\"><button type=\"button\">" +
                std::string(MetricName(metric)) + "</button></th>";
    }
    html += "</tr></thead>\n<tbody>\n";
    html += rows;
    html += "</tbody>\n</table>\n";
    if (!skipped.empty()) {
        html += "<h2>Files left out</h2>\n<ul class=\"skipped\">\n";
        for (const std::string& file : skipped) {
            html += "<li>" + HtmlText(file) + "</li>\n";
        }
        html += "</ul>\n";
    }
    html += "</main>\n<script src=\"index.js\"></script>\n</body>\n</html>\n";
    return html;
}

}  // namespace report
