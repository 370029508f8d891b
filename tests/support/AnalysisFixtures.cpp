/*
 * Turns texts or hand-built nodes into the process-wide node list, builds the graph on it and
 * describes the result in comparable strings and positions. Parsing and building share that one
 * list: a parse or SetNodeList releases the old list first, and BuildGraph works on whatever list
 * is then current. After each parse and each build the invariants are checked, and a broken one
 * fails the running test without stopping it. The table of odd texts at the top supplies inputs
 * with the complexity expected of each.
 */
#include "tests/support/AnalysisFixtures.h"

#include <cstddef>
#include <utility>

#include "analysis/Parser.h"
#include "graph/GraphBuilder.h"

namespace fixtures {

namespace {

// Appends "name=value", with a blank before it unless it is the first field. A zero is left out,
// so inwhile 1, inif 0 and indo 2 give "inwhile=1 indo=2".
void AppendCounter(std::string& fields, const char* name, std::int32_t value) {
    if (value == 0) {
        return;
    }
    fields += fields.empty() ? "" : " ";
    fields += name;
    fields += "=" + std::to_string(value);
}

void AppendFlag(std::string& fields, const char* name, bool value) {
    if (!value) {
        return;
    }
    fields += fields.empty() ? "" : " ";
    fields += name;
}

// An empty fault means the rule holds. ADD_FAILURE does not return from the function, so the
// helpers that return a value can use this and still hand back their result.
void ExpectNoFault(const char* stage, const std::string& fault) {
    if (!fault.empty()) {
        ADD_FAILURE() << stage << ": " << fault;
    }
}

// The values are the build's. Checked by hand: an unclosed if body is still a body, so
// EndsInsideAnIfBody counts 2 as any if; a switch without a body gets no edge, and its
// header and the end are two pieces, 0 − 2 + 2 × 2 = 2; d nested ifs give d + 1 and d
// nested whiles 2d + 1, here 201 and 401.
std::vector<OddText> MakeOddTexts() {
    using namespace std::string_literals;
    const std::string megabyte(std::size_t{1} << 20, 'a');
    // The NulBytes and other rows are compared by exact bytes. The s suffix on the NulBytes text
    // keeps its full length; as a plain literal it would end at the first NUL, leaving "if (a".
    // Rows whose last joined line is empty end in a line feed, the others do not. ElseIfChain has
    // one if and 200 else ifs, 201 conditions, which gives 202.
    return {
        {"UnclosedBraces", JoinLines({"void f()", "{", "if (a)", "{", "while (b)", "{", "x;"}), 4},
        {"SurplusClosingBraces",
         JoinLines({"}", "}", "if (a)", "{", "x;", "}", "}", "}", "while (b)", "y;"}), 4},
        {"IfBodyIsASurplusBrace", JoinLines({"}", "}", "if (a)", "}", "}", ""}), 2},
        {"CommentOpenOnTheIfLine",
         JoinLines({"void f()", "{", "if (a) /* open", "x;", "while (b)", "}"}), 1},
        {"CommentOpenUnderTheIf", JoinLines({"if (a)", "/* x;", "}", "while (b)", ""}), 1},
        {"UnbalancedQuotes", JoinLines({"if (\"a)", "{", "x = \"\";\"", "}", ""}), 2},
        {"DoWithoutItsWhile", JoinLines({"do", "{", "x;", "}"}), 2},
        // An unclosed do carries a while body's walk to the function's end, which must
        // not become the body's last node with a back edge.
        {"WhileAroundAnUnclosedDo", JoinLines({"while", "do {"}), 1},
        {"WhileAroundAnIfAroundAnUnclosedDo", JoinLines({"while (a)", "{", "if (b)", "do {"}), 3},
        {"DoAroundAnIfWithoutItsWhile", JoinLines({"do", "{", "if (a)", "b;", "}", "c;"}), 1},
        {"DoOnTheLastLine", JoinLines({"x;", "do"}), 1},
        {"DoWithItsBraceOnTheLastLine", "do {", 1},
        {"DoBraceAndWhileOnTheirOwnLines", JoinLines({"do", "{", "x;", "}", "while (a);", "y;"}),
         2},
        {"ClosingLineOfADoAlone", "} while (a);", 1},
        {"ElseWithoutIf", JoinLines({"else", "{", "x;", "}", "} else {", "y;", "}"}), 1},
        {"ElseStatementWithoutIf", JoinLines({"else", "{", "x;", "}", "else y;", ""}), 1},
        {"CaseLabelsOutsideASwitch", JoinLines({"case 1:", "x;", "break;", "default:", "y;"}), 1},
        {"EndsInsideAnIfBody", JoinLines({"if (a)", "{", "x;"}), 2},
        {"EndsInsideNestedBodies",
         JoinLines({"if (a)", "{", "while (b)", "{", "switch (c)", "{", "case 1:"}), 4},
        {"EndsAfterElse", JoinLines({"if (a)", "{", "x;", "}", "else"}), 2},
        {"EndsOnABracedElse", JoinLines({"if (a)", "{", "if (b)", "{", "x;", "} else", "{"}), 3},
        {"EndsOnAnIfInACase", JoinLines({"switch (a)", "{", "case 1:", "if (b)", ""}), 1},
        {"SwitchOnTheLastLine", JoinLines({"x;", "switch (x)"}), 2},
        {"SwitchWithoutBraces", JoinLines({"switch (x)", "case 1:", "a;"}), 1},
        {"SwitchHeaderHoldingCase", JoinLines({"switch (lowercase(c)) {", "}", ""}), 2},
        {"SwitchInACaseBranch",
         JoinLines(
             {"switch (a)", "{", "case 1:", "switch (b)", "{", "case 2:", "x;", "}", "}", ""}),
         2},
        {"NoFinalLineFeed", JoinLines({"while (a)", "{", "x;", "}"}), 3},
        {"CarriageReturnsOnly", "\r\r\r", 1},
        {"CarriageReturnLineEnds", "if (a)\r{\rx;\r}\r", 1},
        {"NulBytes", "if (a\0b)\n{\nx\0;\n}\nwhile (\0)\ny;\nswitch (\0)\n{\ncase\0 1:\n}"s, 4},
        {"InvalidUtf8",
         "if (\xff\xfe)\n{\n\xc3\x28;\n}\nswitch (\x80)\n{\ncase \xf0:\n\xe2\x82;\n}\ndo\n\xc0;\n"
         "while (\xf8);",
         4},
        {"MegabyteLine", JoinLines({"void f()", "{", megabyte + ";", "}"}), 1},
        {"MegabyteIfCondition", JoinLines({"if (" + megabyte + ")", "{", "x;", "}"}), 2},
        {"MegabyteOfOpeningBraces",
         JoinLines({"while (a)", std::string(std::size_t{1} << 20, '{'), "x;"}), 3},
        {"TenMegabyteIfLine", "if (a) { " + std::string(std::size_t{10} << 20, 'x') + " }", 1},
        {"NestedBracedIfs", Repeat("if (a)\n{\n", 200) + "x;\n" + Repeat("}\n", 200), 201},
        {"NestedWhilesWithoutBraces", Repeat("while (a)\n", 200) + "x;", 401},
        {"ElseIfChain", "if (a)\nx;\n" + Repeat("else if (b)\nx;\n", 200) + "else\ny;", 202},
        {"NestedDoLoops", Repeat("do {\n", 200) + "x;\n" + Repeat("} while (a);\n", 200), 101},
    };
}
}  // namespace

// Sets just the members that NodeFields names; anything else in the node keeps its default.
Node MakeNode(const NodeFields& fields) {
    Node node;
    node.label = fields.label;
    node.level = fields.level;
    node.word = fields.word;
    node.inwhile = fields.inwhile;
    node.haselse = fields.haselse;
    node.iselse = fields.iselse;
    node.inelse = fields.inelse;
    node.indo = fields.indo;
    node.inif = fields.inif;
    node.casenum = fields.casenum;
    node.incase = fields.incase;
    node.number = fields.number;
    return node;
}

std::string JoinLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    bool first = true;
    for (std::string_view line : lines) {
        // A flag is used and not text.empty(), because a leading empty line must still count: ""
        // and "x" give a line feed and then x. In the same way an empty last line gives a final
        // line feed.
        if (!first) {
            text += '\n';
        }
        text += line;
        first = false;
    }
    return text;
}

std::string Repeat(const std::string& part, int count) {
    std::string text;
    // A count of zero or less gives an empty string.
    for (int i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

const std::vector<OddText>& OddTexts() {
    // Built on the first call and kept for the whole run, so the texts of megabytes are made once
    // and the returned reference stays valid.
    static const std::vector<OddText> texts = MakeOddTexts();
    return texts;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OddText.
void PrintTo(const OddText& row, std::ostream* out) {
    *out << row.name;
}

std::vector<std::string> PrepareLines(const std::string& text) {
    // Released first: the parser takes the list that exists when it is constructed.
    ReleaseNodeList();
    CParser parser;
    // The parser takes a 32-bit length. The longest text of the table, a little over 10 × 2^20
    // characters, fits well within it.
    parser.Parse(text, static_cast<std::int32_t>(text.size()));
    ExpectNoFault("after the parse", invariants::FindParseFault(*GetNodeList()));
    // The lines are copied out because the parser ends with this function. The nodes stay behind
    // in the process-wide list.
    return {parser.Lines().begin(), parser.Lines().end()};
}

const NodeList& ParseText(const std::string& text) {
    // The prepared lines are dropped; the call is made for the node list it leaves. The reference
    // returned is to that shared list, so use it before the next parse or SetNodeList replaces the
    // list.
    PrepareLines(text);
    return *GetNodeList();
}

NodeList& SetNodeList(std::vector<Node> nodes) {
    // Released first so that the nodes go into a fresh list. No invariant is checked here, so a
    // test may set up any nodes it likes; BuildGraph checks after building.
    ReleaseNodeList();
    NodeList& list = *GetNodeList();
    list = std::move(nodes);
    return list;
}

BuiltGraph BuildGraph() {
    CGraphBuilder builder;
    builder.Build();
    // Read before the check, which takes the value together with the nodes.
    const std::int32_t value = builder.GetComplexity();
    ExpectNoFault("after the build", invariants::FindBuildFault(*GetNodeList(), value));
    // The children are returned as positions in the list and not as pointers, so the result can
    // still be compared after the list has been released.
    return {ChildPositions(*GetNodeList()), value};
}

BuiltGraph ParseAndBuild(const std::string& text) {
    // The parse must come first, as the builder is given no text and takes the nodes it finds in
    // the current list.
    ParseText(text);
    return BuildGraph();
}

Children ChildPositions(const NodeList& nodes) {
    return invariants::GraphOf(nodes);
}

// Counters come before flags, in the fixed order below, so equal nodes give equal strings. A node
// "x;" at level 2 without a word, with inif 1 and haselse set, gives "x;|2||inif=1 haselse". The
// member number is not part of the description, so a difference in it does not show.
std::string DescribeNode(const Node& node) {
    std::string fields;
    AppendCounter(fields, "inwhile", node.inwhile);
    AppendCounter(fields, "inif", node.inif);
    AppendCounter(fields, "inelse", node.inelse);
    AppendCounter(fields, "indo", node.indo);
    AppendCounter(fields, "casenum", node.casenum);
    AppendFlag(fields, "haselse", node.haselse);
    AppendFlag(fields, "iselse", node.iselse);
    AppendFlag(fields, "incase", node.incase);
    std::string text = node.label + "|" + std::to_string(node.level) + "|" + std::string(node.word);
    return fields.empty() ? text : text + "|" + fields;
}

std::vector<std::string> DescribeNodes(const NodeList& nodes) {
    std::vector<std::string> descriptions;
    for (const Node& node : nodes) {
        descriptions.push_back(DescribeNode(node));
    }
    return descriptions;
}

::testing::AssertionResult HoldsLinkedListInvariants(const NodeList& nodes) {
    // The text of the fault becomes the failure message, so the test's output names the broken
    // rule.
    const std::string fault = invariants::FindLinkFault(nodes);
    if (!fault.empty()) {
        return ::testing::AssertionFailure() << fault;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace fixtures
