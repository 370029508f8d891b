/*
 * Holds the style sheet and the two scripts of the report's pages as string constants and lists
 * them by file name. They work together through names in the page: index.js sets aria-sort on a
 * heading, page.js sets the classes hover and chosen on lines and nodes, and the rules in kStyle
 * turn these into arrows and colours. A name changed in one constant has to change in the others
 * and in the pages' markup. Each constant is a raw string that ends at the first closing
 * parenthesis followed by a double quote, so its text cannot hold that pair.
 */
#include "report/SiteAssets.h"

namespace report {
namespace {

// The order of rules matters: the chosen rules stand after the hover rules of equal weight, so a
// line or node that is both keeps the chosen colour. The pre setting on .line keeps the source's
// indentation, and user-select keeps the line numbers out of copied text. The graph is sticky and
// at most as high as the window, so it stays in view while a long source scrolls beside it.
constexpr std::string_view kStyle =
    R"(body { font: 14px/1.4 sans-serif; margin: 0; color: #1f2328; }
header { padding: 8px 16px; border-bottom: 1px solid #d0d7de; background: #f6f8fa; }
h1 { font-size: 20px; margin: 4px 0; word-break: break-all; }
h2 { font-size: 16px; }
a { color: #0969da; }
main { padding: 8px 16px; }
table { border-collapse: collapse; }
th, td { padding: 2px 8px; border-bottom: 1px solid #eaeef2; text-align: right; }
th:nth-child(-n+2), td:nth-child(-n+2) { text-align: left; }
th button { font: inherit; font-weight: bold; border: 0; background: none; cursor: pointer; }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
tr.past { background: #fff1e5; }
td.past { color: #bc4c00; font-weight: bold; }
table.figures th, table.figures td { text-align: center; }
body.function main { display: flex; gap: 16px; align-items: flex-start; }
.source { flex: 1 1 50%; overflow-x: auto; font: 13px/1.45 monospace; border: 1px solid #d0d7de; }
.line { white-space: pre; cursor: pointer; }
.line .number { display: inline-block; min-width: 4em; padding-right: 8px; text-align: right;
  color: #6e7781; user-select: none; }
.line.hover { background: #ddf4ff; }
.line.chosen { background: #fff8c5; }
.graph { flex: 1 1 50%; position: sticky; top: 0; max-height: 100vh; overflow: auto; }
.graph svg { max-width: 100%; height: auto; }
.graph g.node { cursor: pointer; }
.graph g.node:hover polygon, .graph g.node:hover ellipse, .graph g.node:hover path { fill: #ddf4ff; }
.graph g.node.chosen polygon, .graph g.node.chosen ellipse, .graph g.node.chosen path { fill: #fff8c5; stroke-width: 2; }
.note { color: #bc4c00; }
)";

// Sorts the table by the column whose heading is clicked (again: the other way), and
// shows only the rows whose name holds the filter's text.
constexpr std::string_view kIndexScript = R"((function () {
  "use strict";
  const table = document.getElementById("functions");
  const body = table.tBodies[0];
  const headings = Array.from(table.tHead.rows[0].cells);
  headings.forEach(function (heading, column) {
    heading.querySelector("button").addEventListener("click", function () {
      const ascending = heading.getAttribute("aria-sort") !== "ascending";
      const number = heading.dataset.kind === "number";
      const rows = Array.from(body.rows);
      rows.sort(function (a, b) {
        const x = a.cells[column].textContent;
        const y = b.cells[column].textContent;
        const order = number ? Number(x) - Number(y) : x.localeCompare(y);
        return ascending ? order : -order;
      });
      headings.forEach(function (other) { other.removeAttribute("aria-sort"); });
      heading.setAttribute("aria-sort", ascending ? "ascending" : "descending");
      body.append.apply(body, rows);
    });
  });
  const filter = document.getElementById("filter");
  filter.addEventListener("input", function () {
    const wanted = filter.value.toLowerCase();
    Array.from(body.rows).forEach(function (row) {
      row.hidden = !row.cells[1].textContent.toLowerCase().includes(wanted);
    });
  });
})();
)";

// Ties the picture's nodes to the text's lines: hovering a node lights its lines, a click
// on a node scrolls to its lines and marks them, a click on a line marks its node (the
// smallest one holding it).
constexpr std::string_view kPageScript = R"((function () {
  "use strict";
  const lines = JSON.parse(document.getElementById("node-lines").textContent);
  function linesOf(id) {
    const found = [];
    for (let n = lines[id][0]; n <= lines[id][1]; ++n) {
      const line = document.getElementById("L" + n);
      if (line) { found.push(line); }
    }
    return found;
  }
  function mark(name, elements) {
    document.querySelectorAll("." + name).forEach(function (e) { e.classList.remove(name); });
    elements.forEach(function (e) { e.classList.add(name); });
  }
  Object.keys(lines).forEach(function (id) {
    const node = document.getElementById(id);
    if (!node) { return; }
    node.addEventListener("mouseenter", function () { mark("hover", linesOf(id)); });
    node.addEventListener("mouseleave", function () { mark("hover", []); });
    node.addEventListener("click", function (event) {
      event.preventDefault();
      const chosen = linesOf(id);
      mark("chosen", chosen.concat([node]));
      if (chosen.length > 0) { chosen[0].scrollIntoView({block: "center"}); }
    });
  });
  function nodeAt(n) {
    let best = null;
    Object.keys(lines).forEach(function (id) {
      const span = lines[id];
      if (span[0] <= n && n <= span[1] && document.getElementById(id) &&
          (best === null || span[1] - span[0] < lines[best][1] - lines[best][0])) {
        best = id;
      }
    });
    return best === null ? null : document.getElementById(best);
  }
  document.querySelectorAll(".line").forEach(function (line) {
    line.addEventListener("click", function () {
      const node = nodeAt(Number(line.id.slice(1)));
      mark("chosen", node ? [line, node] : [line]);
      if (node) { node.scrollIntoView({block: "nearest", inline: "nearest"}); }
    });
  });
})();
)";

}  // namespace

const std::array<SiteAsset, 3> kSiteAssets{{
    {"site.css", kStyle},
    {"index.js", kIndexScript},
    {"page.js", kPageScript},
}};

}  // namespace report
