// One set of rules on two sets of answers: the indexes and caches must give exactly
// what the straightforward scans give, byte for byte in every file and in the value, on
// every kind of text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "analysis/Parser.h"
#include "graph/GraphBuilder.h"
#include "output/FileGenerator.h"
#include "output/GraphPreparator.h"
#include "platform/Stack.h"
#include "tests/reference/ReferenceLinker.h"
#include "tests/reference/ReferenceParser.h"

namespace fs = std::filesystem;

namespace {

// Everything the run writes: node dump, tree dump and DOT text; and the value.
struct Outputs {
    // Taken before linking, so a difference here comes from the parser alone.
    std::string nodes;
    std::string tree;
    std::string dot;
    std::int32_t value = 0;
};

// Runs one parser and one linker over the text and collects what they produce. The steps share the
// global node list: Parse fills it, Link joins its nodes, and the dumps and the value read it. The
// order therefore matters, and two analyses cannot overlap.
template <typename Parser, typename Linker>
Outputs Analyse(const std::string& text) {
    Outputs outputs;
    // Nodes left by an earlier analysis would mix with this one's, so the list is emptied before
    // the parser starts.
    ReleaseNodeList();
    // 256 << 20 asks for 268,435,456 bytes of stack, shared by parsing, linking and writing; the
    // deepest shapes below nest thousands of constructs.
    platform::RunWithStack(std::size_t{256} << 20, [&] {
        Parser parser;
        parser.Parse(text, static_cast<std::int32_t>(text.size()));
        std::ostringstream nodes;
        CGraphPreparator dumps;
        dumps.WriteNodes(nodes);
        Linker linker(*GetNodeList());
        linker.Link();
        std::ostringstream tree;
        dumps.WriteTree(tree);
        std::ostringstream dot;
        CFileGenerator generator("unused");
        generator.Write(dot);
        outputs = {nodes.str(), tree.str(), dot.str(), CGraphBuilder().GetComplexity()};
    });
    // The outputs hold copies of the text by now, so nothing in them refers to the nodes released
    // here.
    ReleaseNodeList();
    return outputs;
}

// Empty when the texts are equal, else the first line where they part.
std::string FirstDifference(const std::string& want, const std::string& got) {
    if (want == got) {
        return {};
    }
    std::istringstream wantLines(want);
    std::istringstream gotLines(got);
    std::string wantLine;
    std::string gotLine;
    for (int line = 1;; ++line) {
        // Both streams are read on every turn, before any test, so that they stay on the same line
        // number.
        const bool hasWant = static_cast<bool>(std::getline(wantLines, wantLine));
        const bool hasGot = static_cast<bool>(std::getline(gotLines, gotLine));
        if (!hasWant || !hasGot || wantLine != gotLine) {
            return "line " + std::to_string(line) +
                   "\n  want: " + (hasWant ? "\"" + wantLine + "\"" : "(end)") +
                   "\n  got:  " + (hasGot ? "\"" + gotLine + "\"" : "(end)");
        }
    }
}

// Want: the straightforward answers; got: the indexes.
void ExpectSameAsReference(const std::string& name, const std::string& text) {
    const Outputs want = Analyse<reference::CParser, reference::CFlowLinker>(text);
    const Outputs got = Analyse<CParser, CFlowLinker<CLinkIndex>>(text);
    // The columns are file name, wanted text, obtained text; the loop unpacks them by position.
    const std::string files[][3] = {{"nodes.txt", want.nodes, got.nodes},
                                    {"tree.txt", want.tree, got.tree},
                                    {"output.dot", want.dot, got.dot}};
    for (const auto& [file, wantText, gotText] : files) {
        const std::string difference = FirstDifference(wantText, gotText);
        // EXPECT rather than ASSERT, so that one failing text reports each file that differs and
        // the value too.
        EXPECT_TRUE(difference.empty()) << name << ": " << file << " differs at " << difference;
    }
    EXPECT_EQ(want.value, got.value) << name << ": the values differ";
}

// Repeats open, then puts inner once, then repeats close. With "while (a)\n{\n", "x;\n", "}\n" and
// depth 2 this gives two loops, one inside the other, around a single x. Depth 0 would give inner
// alone.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close,
                   int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

// One row of arguments for Nested.
struct Shape {
    const char* name;
    const char* open;
    const char* inner;
    const char* close;
};

// Newlines are part of each piece, since the parser works by lines. The else-if chain leaves its
// newline out after "else ", so that the next if lands on the same line: depth 2 reads if (a), x;,
// else if (a), x;, else y;.
const Shape kShapes[] = {
    {"braced ifs", "if (a)\n{\n", "x;\n", "}\n"},
    {"ifs with else", "if (a)\n{\n", "x;\n", "}\nelse\n{\ny;\n}\n"},
    {"else-if chain", "if (a)\nx;\nelse ", "y;\n", ""},
    {"whiles", "while (a)\n{\n", "x;\n", "}\n"},
    {"unbraced whiles", "while (a)\n", "x;\n", ""},
    {"do loops", "do\n{\n", "if (a) x;\n", "} while (a);\n"},
    {"plain do loops", "do\n{\nx;\n", "", "} while (a);\n"},
    {"switches", "switch (a)\n{\ncase 1:\n", "x;\n", "break;\n}\n"},
    {"braced cases", "switch (a)\n{\ncase 1:\n{\n", "x;\n", "}\ncase 2:\ny;\n}\n"},
    {"mix", "if (a)\n{\nwhile (b)\n{\ndo\n{\nswitch (c)\n{\ncase 1:\n", "x;\n",
     "}\n} while (d);\n}\n}\n"},
};

TEST(DifferentialTest, NestedShapesAtEveryDepth) {
    for (const Shape& shape : kShapes) {
        // The mix opens four constructs for each level, so depth 1000 nests 4000 of them.
        for (const int depth : {1, 2, 10, 100, 1000}) {
            ExpectSameAsReference(std::string(shape.name) + " x" + std::to_string(depth),
                                  Nested(shape.open, shape.inner, shape.close, depth));
        }
    }
}

TEST(DifferentialTest, LongFunctions) {
    for (const Shape& shape : kShapes) {
        std::string text;
        for (int i = 0; i < 100; ++i) {
            // Depths run 1, 2, 3, 4 and start again, so the hundred pieces hold 25 of each and
            // repeat the shape's opening 250 times, side by side rather than in one deep nest.
            text += Nested(shape.open, shape.inner, shape.close, 1 + i % 4);
        }
        ExpectSameAsReference(std::string("long ") + shape.name, text);
    }
}

// Random sequences of the lines the parser reacts to, most of them ill-formed.
TEST(DifferentialTest, RandomLineSoup) {
    const std::vector<std::string> lines = {
        "if (a)",
        "if (a) {",
        "if (a) x;",
        "else",
        "else {",
        "} else {",
        "} else",
        "else if (b)",
        "while (a)",
        "while (a) {",
        "} while (a);",
        "while (a);",
        "do",
        "do {",
        "switch (x)",
        "switch (x) {",
        "switch (lowercase(c)) {",
        "case 1:",
        "case 2: y;",
        "default:",
        "break;",
        "{",
        "}",
        "x;",
        "y = lowercase(z);",
        "/* c",
        "*/",
        "// c",
        "\"q\" if",
        "#if 0",
        "",
    };
    // A fixed seed, so that a failing text comes up again under the same number on the next run.
    std::mt19937 random(20261222);
    for (int text = 0; text < 3000; ++text) {
        std::string source;
        const auto length = std::uniform_int_distribution<int>(1, 40)(random);
        for (int line = 0; line < length; ++line) {
            // Both ends of the distribution are included, hence size() - 1.
            source +=
                lines[std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(random)];
            source += '\n';
        }
        ExpectSameAsReference("soup " + std::to_string(text), source);
        // The checks inside ExpectSameAsReference do not stop the test, so it is stopped here:
        // only the first differing text is printed, not thousands.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "first differing text:\n" << source;
            return;
        }
    }
}

// The examples, and a fuzz corpus when QUILLMOSS_CORPUS names one.
TEST(DifferentialTest, ExamplesAndCorpus) {
    std::vector<fs::path> folders = {QUILLMOSS_EXAMPLES};
    if (const char* corpus = std::getenv("QUILLMOSS_CORPUS")) {
        folders.emplace_back(corpus);
    }
    for (const fs::path& folder : folders) {
        // A name that is not a directory is passed over without a failure.
        if (!fs::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".png") {
                continue;
            }
            // Binary, so that line ends and odd bytes reach the parser as they are on disk.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream content;
            // An empty file inserts nothing and sets the stream's fail bit, but str() still gives
            // the empty text, which is compared like the rest.
            content << in.rdbuf();
            ExpectSameAsReference(entry.path().string(), content.str());
        }
    }
}

}  // namespace
