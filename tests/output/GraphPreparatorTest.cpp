// The node dump and the tree dump, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "graph/GraphBuilder.h"
#include "output/GraphPreparator.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::MakeNode;
// The parser's nodes of a while loop with a plain body, not yet linked.
NodeList& SetWhileLoopNodes() {
    // Numbers and children are left unset, as the node dump is written before the build fills them
    // in.
    return fixtures::SetNodeList({MakeNode({.label = "while (x > 0)", .level = 0, .word = "while"}),
                                  MakeNode({.label = "{...}", .level = 1, .inwhile = 1}),
                                  MakeNode({.label = "}", .level = 0})});
}

// The same nodes as the graph builder leaves them.
void LinkWhileLoop(NodeList& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].number = static_cast<std::int32_t>(i);
    }
    // The children are addresses of nodes in the list itself, so this can only be done once the
    // nodes are in their final place in it.
    nodes[0].children = {&nodes[1], &nodes[2]};
    nodes[1].children = {&nodes[0], &nodes[2]};
}

// The preparator is given no nodes: it reads the shared list that SetNodeList or ParseText filled,
// so a test must set that up first.
std::string NodeDump() {
    CGraphPreparator preparator;
    std::ostringstream out;
    preparator.WriteNodes(out);
    return out.str();
}

// Takes a new preparator and stream on each call, so nothing carries over from one dump to the
// next.
std::string TreeDump() {
    CGraphPreparator preparator;
    std::ostringstream out;
    preparator.WriteTree(out);
    return out.str();
}

using GraphPreparatorTest = fixtures::CNodeListTest;

TEST_F(GraphPreparatorTest, NodeDumpOfAWhileLoop) {
    SetWhileLoopNodes();
    // In this dump the level opens only the first line of a block, and the field lines stand bare.
    // An empty line ends each block, the last one too.
    EXPECT_EQ(
        "0 while (x > 0)\ninelse 0\niselse 0\ninif 0\nindo 0\n\n"
        "1 {...}\ninelse 0\niselse 0\ninif 0\nindo 0\n\n"
        "0 }\ninelse 0\niselse 0\ninif 0\nindo 0\n\n",
        NodeDump());
}

TEST_F(GraphPreparatorTest, TreeDumpOfALinkedWhileLoop) {
    LinkWhileLoop(SetWhileLoopNodes());
    // Each line of the tree dump opens with the node's level and then as many tabs. At level 0
    // there are none, so the digit touches the text, as in "0node number 0".
    const std::string node0 =
        "0node number 0\n0label while (x > 0)\n0level 0\n0word while\n0inif 0\n0inelse 0\n"
        "0inwhile 0\n0indo 0\n0incase 0\n0casenum 0\n0children: \n"
        "0child label {...}\n0child word \n0child number 1\n"
        "0child label }\n0child word \n0child number 2\n\n";
    // The child lines carry the level of the node that owns them, 1, although both children are on
    // level 0.
    const std::string node1 =
        "1\tnode number 1\n1\tlabel {...}\n1\tlevel 1\n1\tword \n1\tinif 0\n1\tinelse 0\n"
        "1\tinwhile 1\n1\tindo 0\n1\tincase 0\n1\tcasenum 0\n1\tchildren: \n"
        "1\tchild label while (x > 0)\n1\tchild word while\n1\tchild number 0\n"
        "1\tchild label }\n1\tchild word \n1\tchild number 2\n\n";
    const std::string node2 =
        "0node number 2\n0label }\n0level 0\n0word \n0inif 0\n0inelse 0\n"
        "0inwhile 0\n0indo 0\n0incase 0\n0casenum 0\n0children: \n\n";
    EXPECT_EQ(node0 + node1 + node2, TreeDump());
}

// A deep node with every field set, whose child is an exact "}" node that itself has a
// child: only the label "}" itself suppresses child lines.
void SetDeepNodeAndEnd() {
    // The label begins with "}" but is longer, so this node keeps its child lines. The counts 4, 2
    // and 5 differ from one another, so two of those fields swapped in the dump would show.
    NodeList& nodes = fixtures::SetNodeList({MakeNode({.label = "} while (a);",
                                                       .level = 3,
                                                       .word = "do",
                                                       .inwhile = 4,
                                                       .iselse = true,
                                                       .inelse = 1,
                                                       .indo = 1,
                                                       .inif = 2,
                                                       .casenum = 5,
                                                       .incase = true,
                                                       .number = 0}),
                                             MakeNode({.label = "}", .level = 0, .number = 1})});
    nodes[0].children = {&nodes[1]};
    // The end node gets a child on purpose. Without one, the absence of child lines would prove
    // nothing about the label.
    nodes[1].children = {&nodes[0]};
}

TEST_F(GraphPreparatorTest, NodeDumpIndentsChildLinesByTheNodesLevelAndSkipsThemForTheEnd) {
    SetDeepNodeAndEnd();
    // Only the child line carries the three tabs of level 3; the label line has the level and a
    // space. The flag `iselse` prints as 1.
    EXPECT_EQ(
        "3 } while (a);\ninelse 1\niselse 1\ninif 2\nindo 1\n3\t\t\tchild label }\n\n"
        "0 }\ninelse 0\niselse 0\ninif 0\nindo 0\n\n",
        NodeDump());
}

TEST_F(GraphPreparatorTest, TreeDumpIndentsByTheNodesLevelAndSkipsChildLinesForTheEnd) {
    SetDeepNodeAndEnd();
    // Here every line of the block is indented, and `incase` prints as 1. The end node's child
    // appears nowhere, although the "children:" line is still written.
    EXPECT_EQ(
        "3\t\t\tnode number 0\n3\t\t\tlabel } while (a);\n3\t\t\tlevel 3\n3\t\t\tword do\n"
        "3\t\t\tinif 2\n3\t\t\tinelse 1\n3\t\t\tinwhile 4\n3\t\t\tindo 1\n3\t\t\tincase 1\n"
        "3\t\t\tcasenum 5\n3\t\t\tchildren: \n"
        "3\t\t\tchild label }\n3\t\t\tchild word \n3\t\t\tchild number 1\n\n"
        "0node number 1\n0label }\n0level 0\n0word \n0inif 0\n0inelse 0\n"
        "0inwhile 0\n0indo 0\n0incase 0\n0casenum 0\n0children: \n\n",
        TreeDump());
}

// The node dump shows the parser's do count; the tree dump, written after the build,
// shows it cleared on the loop body.
TEST_F(GraphPreparatorTest, DumpsOfAParsedDoLoopBeforeAndAfterTheBuild) {
    // The parser gives two nodes on level 1, the body and the while line, and then the end. Only
    // the body has `indo` 1.
    fixtures::ParseText(fixtures::JoinLines({"do", "{", "a--;", "} while (a > 0);"}));
    CGraphPreparator preparator;
    std::ostringstream nodeDump;
    preparator.WriteNodes(nodeDump);
    EXPECT_EQ(
        "1 {...}\ninelse 0\niselse 0\ninif 0\nindo 1\n\n"
        "1 while (a > 0);\ninelse 0\niselse 0\ninif 0\nindo 0\n\n"
        "0 }\ninelse 0\niselse 0\ninif 0\nindo 0\n\n",
        nodeDump.str());

    // The build numbers the nodes, links them and clears the body's `indo`, so the same preparator
    // must now show the changed nodes.
    CGraphBuilder builder;
    builder.Build();
    std::ostringstream treeDump;
    preparator.WriteTree(treeDump);
    const std::string firstBlock =
        "1\tnode number 0\n1\tlabel {...}\n1\tlevel 1\n1\tword do\n1\tinif 0\n1\tinelse 0\n"
        "1\tinwhile 0\n1\tindo 0\n1\tincase 0\n1\tcasenum 0\n1\tchildren: \n"
        "1\tchild label while (a > 0);\n1\tchild word do\n1\tchild number 1\n\n";
    // Only the first block is compared, by cutting the dump to its length. A dump that is too
    // short fails as well.
    EXPECT_EQ(firstBlock, treeDump.str().substr(0, firstBlock.size()));
}

// Every line of a node's block carries its own level, however deep the node before it was
// and however many digits its level has.
TEST_F(GraphPreparatorTest, TreeDumpIndentsEachNodeByItsOwnLevelAfterAnyOther) {
    // The order goes from deep to shallow and back, and from two digits to one and to three, with
    // 10 twice running. An indentation kept from the node before would be wrong at most of these
    // steps.
    const std::vector<std::int32_t> levels = {12, 3, 100, 7, 0, -1, 10, 10, 9};
    std::vector<Node> nodes;
    nodes.reserve(levels.size());
    for (const std::int32_t level : levels) {
        nodes.push_back(MakeNode({.label = "x;", .level = level}));
    }
    fixtures::SetNodeList(nodes);
    std::istringstream dump(TreeDump());
    std::size_t block = 0;
    for (std::string line; std::getline(dump, line);) {
        // Each block ends with an empty line, so counting those tells which node the next line
        // belongs to.
        if (line.empty()) {
            ++block;
            continue;
        }
        ASSERT_LT(block, levels.size());
        const std::int32_t level = levels[block];
        // A level of −1 is printed as "-1" with no tabs. The max also keeps the cast from turning
        // a negative level into a huge count.
        const std::string indent =
            std::to_string(level) + std::string(static_cast<std::size_t>(std::max(level, 0)), '\t');
        ASSERT_EQ(indent, line.substr(0, indent.size())) << "block " << block << ": " << line;
        // The comparison above would also accept extra tabs, so the character after the
        // indentation must not be one. For level 3 that means exactly three.
        ASSERT_NE('\t', line[indent.size()]) << "block " << block;
    }
    // Without this, a dump that stopped early would pass, as the loop checks only the lines it
    // finds.
    EXPECT_EQ(levels.size(), block);
}

TEST_F(GraphPreparatorTest, LabelStartingWithABlankShowsTwoSpacesInTheNodeDump) {
    fixtures::SetNodeList({MakeNode({.label = " if (b)", .level = 1, .word = "if"})});
    // One space is the dump's separator after the level and the other belongs to the label, which
    // is printed untrimmed.
    EXPECT_EQ("1  if (b)\ninelse 0\niselse 0\ninif 0\nindo 0\n\n", NodeDump());
}

TEST_F(GraphPreparatorTest, EmptyListGivesEmptyDumps) {
    EXPECT_EQ("", NodeDump());
    EXPECT_EQ("", TreeDump());
}

// The space check trusts the counted size and the room: the bytes written, and at least
// that, before and after the build, on levels of one and of two digits and with repeated
// indentation.
TEST_F(GraphPreparatorTest, CountedSizeIsTheBytesWrittenAndTheRoomHoldsThem) {
    std::string text;
    // Six ifs and six whiles nested in turn put the switch at level 12. The closing braces are
    // added in a second loop, after the switch, so that the nesting really goes that deep.
    for (int level = 0; level < 12; ++level) {
        text += level % 2 == 0 ? "if (a)\n{\nx;\n" : "while (b)\n{\n";
    }
    text += "switch (c)\n{\ncase 1:\ny;\nbreak;\n}\n";
    for (int level = 0; level < 12; ++level) {
        text += "}\n";
    }
    fixtures::ParseText(text);
    // This one preparator is kept across the build, so its sizes must be counted from the nodes as
    // they are at each call. A count kept from before the build would miss the child lines.
    const CGraphPreparator preparator;
    EXPECT_EQ(NodeDump().size(), preparator.NodesSize());
    EXPECT_EQ(TreeDump().size(), preparator.TreeSize());
    // The room is only an upper bound, so it may exceed the bytes written, while the size must
    // match them exactly.
    EXPECT_LE(TreeDump().size(), preparator.TreeRoom());
    fixtures::BuildGraph();
    EXPECT_EQ(NodeDump().size(), preparator.NodesSize());
    EXPECT_EQ(TreeDump().size(), preparator.TreeSize());
    EXPECT_LE(TreeDump().size(), preparator.TreeRoom());
    // Proves that the text did reach level 11, with two digits and eleven tabs. If the parser had
    // left the nodes shallower, the size checks would pass without covering that case.
    EXPECT_NE(std::string::npos, TreeDump().find("\n11\t\t\t\t\t\t\t\t\t\t\tlabel "));
}

}  // namespace
