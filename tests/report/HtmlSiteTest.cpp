// The html report's pages on small inputs: text escaped whatever it holds, each line an
// element named by its line, dot's SVG taken into the page, and the choice of how each
// graph is drawn (quickly, left out, not at all) told on its page.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "report/HtmlPages.h"
#include "report/HtmlSite.h"
#include "report/ReportRun.h"

namespace {

namespace fs = std::filesystem;

// Checks html pages at two levels. Some tests hand FunctionPage a function built in memory and
// look for exact fragments of the markup. The others write small C files to a temporary folder,
// run the report over them with a CHtmlSite hooked into its worker and sink callbacks, and read
// the pages back from disk. A fake drawer stands in for dot there: it notes how it was asked and
// fails the larger graphs, and the tests compare those notes and the site's problems with what the
// pages say.
report::ReportedFunction FunctionOf(std::string name, std::uint32_t start, std::string text) {
    report::ReportedFunction reported;
    reported.function.name = std::move(name);
    reported.function.start = start;
    reported.function.line = start;
    reported.function.end = start + 1;
    reported.text = std::move(text);
    return reported;
}

TEST(HtmlPagesTest, EscapesWhatTheTextNameAndPathHold) {
    struct Case {
        std::string line;
        std::string shown;
    };
    // Bytes that are not UTF-8 each become U+FFFD (EF BF BD), so E9 and FF give two of them. The
    // last case expects </code> straight after the semicolon, which shows that the carriage return
    // of a CRLF line end is dropped.
    const std::vector<Case> cases{
        {"if (a < b && c > \"d\")", "if (a &lt; b &amp;&amp; c &gt; &quot;d&quot;)"},
        {"char c = '<';", "char c = &apos;&lt;&apos;;"},
        {"</code></div><script>alert(1)</script>",
         "&lt;/code&gt;&lt;/div&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"/* caf\xE9 \xFF */", "/* caf\xEF\xBF\xBD \xEF\xBF\xBD */"},
        {"x = 1;\r", "x = 1;</code>"},
    };
    for (const Case& c : cases) {
        const std::string page = report::FunctionPage(
            "dir/a\xFF.c", FunctionOf("operator<", 7, "int f()\n" + c.line + "\n"), {});
        EXPECT_NE(page.find("<div class=\"line\" id=\"L8\"><span class=\"number\">8</span><code>" +
                            c.shown),
                  std::string::npos)
            << c.line;
        EXPECT_NE(page.find("<h1>operator&lt;</h1>"), std::string::npos);
        EXPECT_NE(page.find("dir/a\xEF\xBF\xBD.c"), std::string::npos);
        // A page can carry script elements of its own, so the check looks for the injected call
        // and not for a bare script tag.
        EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    }
}

TEST(HtmlPagesTest, NumbersEachLineByTheFileAndEmbedsTheNodesLines) {
    report::ReportedFunction reported = FunctionOf("f", 41, "void f()\n{\n}");
    // A node is its number, then its first and last line; 0 to 0 stands for unknown lines.
    reported.graph.nodes = {{0, 0, 0}, {1, 41, 42}, {2, 43, 43}};
    const std::string page = report::FunctionPage(
        "a.c", reported,
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n<svg id=\"drawn\"></svg>\n", ""});
    for (const char* line : {"id=\"L41\"", "id=\"L42\"", "id=\"L43\""}) {
        EXPECT_NE(page.find(line), std::string::npos) << line;
    }
    // Three text lines from 41 end at 43. FunctionOf sets the end to 42 here, so the numbering
    // follows the text and not the function's end.
    EXPECT_EQ(page.find("id=\"L44\""), std::string::npos);
    // Nodes without known lines are left out; the SVG loses its prologue and doctype.
    EXPECT_NE(page.find(">{\"node1\": [41, 42], \"node2\": [43, 43]}</script>"), std::string::npos);
    EXPECT_NE(page.find("<div class=\"graph\" id=\"graph\">\n<svg id=\"drawn\">"),
              std::string::npos);
    EXPECT_EQ(page.find("<?xml"), std::string::npos);
    EXPECT_EQ(page.find("DOCTYPE svg"), std::string::npos);
}

class HtmlSiteTest : public testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    // Removing the folder first clears what an aborted run with the same id may have left.
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("quillmoss-html-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "site");
        Write("a.c",
              "int plain(void)\n{\n  return 1;\n}\n"
              "int branchy(int x)\n{\n  if (x)\n  {\n    return 1;\n  }\n  return 0;\n}\n");
        // The brace is never closed, so this file ends up among the problems of the index.
        Write("open.c", "void f() {\n");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before a report reads them.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_root / name, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string. A check that some text is absent would then pass by
    // itself, so pair it with one that finds something in the same file.
    std::string Read(const std::string& name) const {
        std::ifstream in(m_root / "site" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Writes the site of `files` (a.c and open.c unless given) with `settings`.
    void WriteSite(report::HtmlSettings settings, std::vector<std::string> files = {},
                   std::size_t workers = 2) {
        if (files.empty()) {
            files = {(m_root / "a.c").string(), (m_root / "open.c").string()};
        }
        report::ReportSettings run;
        run.workers = workers;
        // Must come before the settings are moved into the site below. Run and site need the same
        // thresholds.
        run.thresholds = settings.writer.thresholds;
        report::CHtmlSite site(m_root / "site", std::move(settings));
        // Runs on the worker threads, possibly several at once; the index is the file's place in
        // the list and names its folder under pages.
        run.onWorker = [&](std::size_t index, report::FileReport& file) {
            site.WritePages(index, file);
        };
        // Graphs wait in a worker until a batch is full, so FinishWorker has to follow the loop on
        // the same thread to draw those left over. Without it the 600 nodes of the smallest batch
        // case would never reach the drawer.
        run.runWorker = [&](const std::function<void()>& loop) {
            loop();
            site.FinishWorker();
        };
        const report::ReportSummary summary =
            report::RunReport(files, run, [&](const report::FileReport& file) { site.File(file); });
        site.End(summary);
        EXPECT_EQ(site.Failure(), "");
        // Taken as a copy, since the site ends with this method. It replaces the problems of an
        // earlier call.
        m_problems = site.PictureProblems();
    }

    // A drawer that fails the graphs with a third node (branchy's) and remembers how it was
    // asked.
    report::GraphDrawer FakeDrawer() {
        return [this](const std::vector<std::string>& dots, bool fastLayout) {
            // Several workers may call the drawer at once, and both records are shared.
            const std::lock_guard<std::mutex> lock(m_mutex);
            std::vector<report::DrawnGraph> drawn;
            m_callNodes.push_back(0);
            for (const std::string& dot : dots) {
                for (std::size_t at = dot.find("id=\"node"); at != std::string::npos;
                     at = dot.find("id=\"node", at + 1)) {
                    ++m_callNodes.back();
                }
                m_fastLayouts.push_back(fastLayout);
                // Nodes count from 0, so node2 means at least three. plain has one node and is
                // drawn; branchy has three and fails.
                if (dot.find("node2") != std::string::npos) {
                    drawn.push_back({"", "fake failure"});
                } else {
                    // One answer per dot, in the order given, is how a result finds its page.
                    drawn.push_back({"<?xml?><svg id=\"fake\"></svg>", ""});
                }
            }
            return drawn;
        };
    }

    fs::path m_root;
    std::mutex m_mutex;
    std::vector<bool> m_fastLayouts;
    std::vector<std::size_t> m_callNodes;  // the nodes of each call of the drawer
    std::vector<std::string> m_problems;
};

TEST_F(HtmlSiteTest, ListsEveryFunctionAndWritesItsPage) {
    report::HtmlSettings settings;
    // Only a figure above the limit is past it: plain's 1 is not, branchy's 2 is.
    settings.writer.thresholds.limits[report::Index(report::Metric::kCcm)] = 1;
    settings.draw = FakeDrawer();
    settings.fastLayoutDepth = 100;
    settings.largestGraph = 8000;
    WriteSite(settings);

    const std::string index = Read("index.html");
    EXPECT_NE(index.find("<tr><td>" + (m_root / "a.c").string() +
                         "</td><td><a href=\"pages/0/0.html\">plain</a></td><td>1</td><td>1</td>"),
              std::string::npos);
    EXPECT_NE(index.find("<tr class=\"past\"><td>" + (m_root / "a.c").string() +
                         "</td><td><a href=\"pages/0/1.html\">branchy</a></td><td>5</td>"
                         "<td class=\"past\">2</td>"),
              std::string::npos);
    EXPECT_NE(index.find("<li>" + (m_root / "open.c").string() + ": "), std::string::npos);
    for (const char* asset : {"site.css", "index.js", "page.js"}) {
        EXPECT_FALSE(Read(asset).empty()) << asset;
    }

    EXPECT_NE(Read("pages/0/0.html").find("<svg id=\"fake\"></svg>"), std::string::npos);
    const std::string failed = Read("pages/0/1.html");
    EXPECT_NE(failed.find("<p class=\"note\">dot failed to draw the graph: fake failure.</p>"),
              std::string::npos);
    EXPECT_EQ(failed.find("<svg"), std::string::npos);
    EXPECT_EQ(m_problems, std::vector<std::string>{"'branchy' (" + (m_root / "a.c").string() +
                                                   ":5): fake failure"});
    // Two entries for two graphs: both asked for the normal layout, and the failed one was not
    // tried again with the fast one.
    EXPECT_EQ(m_fastLayouts, std::vector<bool>(2, false));
}

TEST_F(HtmlSiteTest, ListsOnlyThoseAboveAThresholdWhenAsked) {
    report::HtmlSettings settings;
    settings.writer.thresholds.limits[report::Index(report::Metric::kCcm)] = 1;
    settings.writer.warningsOnly = true;
    settings.draw = FakeDrawer();
    settings.fastLayoutDepth = 100;
    settings.largestGraph = 8000;
    WriteSite(settings);
    EXPECT_EQ(Read("index.html").find(">plain</a>"), std::string::npos);
    EXPECT_NE(Read("index.html").find(">branchy</a>"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_root / "site" / "pages" / "0/0.html"));
    // branchy keeps the number 1 although plain is left out: a page is named by the function's
    // place in its file, not in the list.
    EXPECT_TRUE(fs::exists(m_root / "site" / "pages" / "0/1.html"));
}

TEST_F(HtmlSiteTest, DrawsEachGraphAsItsShapeAllows) {
    struct Case {
        std::int32_t fastLayoutDepth;
        std::int32_t largestGraph;
        bool drawer;
        std::vector<bool> fastLayouts;  // how the drawer was asked for each graph
        std::size_t problems;           // told on standard error: dot failed branchy's
        std::string plainNote;
    };
    // Both limits take effect when reached, not when passed: plain has depth 0 and one node, and
    // limits of 0 and 1 already apply to it. In the last two cases the drawer is never asked, so
    // nothing can fail.
    const std::vector<Case> cases{
        {0,
         8000,
         true,
         {true, true},
         1,
         "Nested 0 levels deep: drawn with dot&apos;s quicker placement (-Gnslimit=10)."},
        {100, 1, true, {}, 0, "The graph has 1 nodes, on which dot takes minutes: it is left out."},
        {100, 8000, false, {}, 0, "No picture: dot was not found on PATH."},
    };
    for (const Case& c : cases) {
        // The drawer adds to this record, and pages left from the case before could satisfy the
        // checks, so both are cleared.
        m_fastLayouts.clear();
        fs::remove_all(m_root / "site");
        fs::create_directories(m_root / "site");
        report::HtmlSettings settings;
        if (c.drawer) {
            settings.draw = FakeDrawer();
        }
        settings.noPictures = "dot was not found on PATH";
        settings.fastLayoutDepth = c.fastLayoutDepth;
        settings.largestGraph = c.largestGraph;
        WriteSite(settings);
        EXPECT_NE(Read("pages/0/0.html").find("<p class=\"note\">" + c.plainNote + "</p>"),
                  std::string::npos)
            << c.plainNote;
        EXPECT_EQ(m_fastLayouts, c.fastLayouts) << c.plainNote;
        EXPECT_EQ(m_problems.size(), c.problems) << c.plainNote;
    }
}

// dot is started once for graphs of 2,000 nodes or more together, those of a worker's
// files, not once per file.
TEST_F(HtmlSiteTest, DrawsTheGraphsOfAWorkersFilesTogetherInBatchesOf2000Nodes) {
    // Each function's graph has 3 nodes (if, its block, the exit), which the fake drawer
    // fails: each page tells its own failure.
    const std::string threeNodes =
        "int f(int a)\n{\n  if (a)\n  {\n    a++;\n  }\n  return a;\n}\n";
    std::vector<std::string> files;
    for (int file = 0; file < 70; ++file) {
        std::string text;
        for (int function = 0; function < 10; ++function) {
            text += threeNodes;
        }
        Write("f" + std::to_string(file) + ".c", text);
        files.push_back((m_root / ("f" + std::to_string(file) + ".c")).string());
    }
    struct Case {
        std::size_t files;
        std::size_t workers;
        std::vector<std::size_t> callNodes;  // on one worker; else only their sum is known
    };
    // A file holds 10 graphs of 3 nodes, 30 in all. Twenty files make 600, below a batch, drawn in
    // one call at the end. Seventy make 2100: graph 667 brings the sum to 2001 and starts dot in
    // the middle of a file, and the other 33 graphs leave 99.
    const std::vector<Case> cases{
        {20, 1, {600}},
        {70, 1, {2001, 99}},
        {70, 3, {}},
    };
    for (const Case& c : cases) {
        m_callNodes.clear();
        fs::remove_all(m_root / "site");
        fs::create_directories(m_root / "site");
        report::HtmlSettings settings;
        settings.draw = FakeDrawer();
        settings.fastLayoutDepth = 100;
        settings.largestGraph = 8000;
        WriteSite(settings, {files.begin(), files.begin() + static_cast<long>(c.files)}, c.workers);
        if (c.workers == 1) {
            EXPECT_EQ(m_callNodes, c.callNodes) << c.files;
        } else {
            // With 2100 nodes in all, a worker can fill at most one batch and have one remainder,
            // so two calls each is the ceiling however the files are shared out.
            EXPECT_LE(m_callNodes.size(), 2 * c.workers);
            std::size_t nodes = 0;
            for (const std::size_t call : m_callNodes) {
                nodes += call;
            }
            EXPECT_EQ(nodes, std::size_t{30} * c.files);
        }
        // A failure is kept for each graph, not for each call of the drawer.
        EXPECT_EQ(m_problems.size(), 10 * c.files);
        for (std::size_t file = 0; file < c.files; ++file) {
            for (std::size_t function = 0; function < 10; ++function) {
                const std::string page = report::PageName(file, function);
                EXPECT_NE(Read("pages/" + page).find("dot failed to draw the graph: fake failure."),
                          std::string::npos)
                    << page;
            }
        }
    }
}

// A page that cannot be written fails the site, naming the page and the reason.
TEST_F(HtmlSiteTest, APageThatCannotBeWrittenFailsTheSite) {
    // A folder in the place of branchy's page makes opening it for writing fail, even for a user
    // whom file permissions would not stop.
    fs::create_directories(m_root / "site" / "pages" / "0" / "1.html");
    report::HtmlSettings settings;
    settings.noPictures = "dot was not found on PATH";
    report::CHtmlSite site(m_root / "site", settings);
    report::ReportSettings run;
    run.onWorker = [&](std::size_t index, report::FileReport& file) {
        site.WritePages(index, file);
    };
    report::RunReport({(m_root / "a.c").string()}, run,
                      [&](const report::FileReport& file) { site.File(file); });
    EXPECT_EQ(site.Failure(), "cannot write '" +
                                  (m_root / "site" / "pages" / "0" / "1.html").string() +
                                  "': Is a directory");
}

}  // namespace
