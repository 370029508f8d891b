// The linkers read `indo` only through their answers, whose caches depend on seeing
// every read. Answers that keep the true counts apart, with every `indo` in the list
// turned around, must still give the graph of the true list.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Node.h"
#include "graph/FlowLinker-inl.h"
#include "graph/GraphBuilder.h"
#include "tests/reference/ScannedLinks.h"
#include "tests/support/AnalysisFixtures.h"

namespace {

using fixtures::JoinLines;

// The straightforward answers, with the true counts kept here and the list's own
// `indo` fields made false: 0 where a count is, 9 where none is.
class CHiddenIndo final {
public:
    explicit CHiddenIndo(NodeList& nodes) : m_nodes(nodes), m_scans(nodes) {}

    void Reset(CWordSearcher& searcher) {
        m_scans.Reset(searcher);
        m_indo.clear();
        for (Node& node : m_nodes) {
            m_indo.push_back(node.indo);
            node.indo = node.indo != 0 ? 0 : 9;
        }
    }
    std::size_t NextCaseStart(std::size_t node) const { return m_scans.NextCaseStart(node); }
    std::size_t NextLoopEnd(std::size_t node) const { return m_scans.NextLoopEnd(node); }
    std::size_t NextBelow(std::size_t node, std::int32_t level) const {
        return m_scans.NextBelow(node, level);
    }
    unsigned LabelLetters(std::size_t node) const { return m_scans.LabelLetters(node); }
    bool HasEdge(std::size_t from, std::size_t to) const { return m_scans.HasEdge(from, to); }
    void EdgeAdded(std::size_t from, std::size_t to) { m_scans.EdgeAdded(from, to); }
    std::int32_t ReadIndo(std::size_t node) const { return m_indo[node]; }
    void ClearIndo(std::size_t first, std::size_t stop) {
        for (std::size_t node = first; node < stop; ++node) {
            m_indo[node] = 0;
        }
    }
    using Link = reference::CScannedLinks::Link;
    bool Recall(std::size_t node, std::size_t& resume) const {
        return m_scans.Recall(node, resume);
    }
    Link StartLink(std::size_t node) const { return m_scans.StartLink(node); }
    void FinishLink(const Link& link, std::size_t node, std::size_t resume) {
        m_scans.FinishLink(link, node, resume);
    }

private:
    NodeList& m_nodes;
    reference::CScannedLinks m_scans;
    std::vector<std::int32_t> m_indo;
};

using IndoReadsTest = fixtures::CNodeListTest;

TEST_F(IndoReadsTest, NoLinkerReadsTheListsOwnIndo) {
    const std::string texts[] = {
        JoinLines({"do", "{", "if (a)", "x;", "} while (b);", "while (c)", "y;"}),
        JoinLines({"if (a)", "do", "{", "x;", "} while (b);", "else", "y;"}),
        JoinLines({"if (a)", "{", "do", "{", "if (b)", "x;", "} while (c);", "}", "else", "z;"}),
        JoinLines({"do", "{", "do", "{", "switch (a)", "{", "case 1:", "x;", "}", "} while (b);",
                   "} while (c);"}),
        // The search for the else branch passes a do body (found by a random search).
        JoinLines({"break;", "if (a) {", "else if (b)", "} while (a);", "else", "while (a)", "x;",
                   "} else {"}),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const fixtures::BuiltGraph want = fixtures::ParseAndBuild(text);
        fixtures::ParseText(text);
        CFlowLinker<CHiddenIndo>(*GetNodeList()).Link();
        EXPECT_EQ(want.children, fixtures::ChildPositions(*GetNodeList()));
    }
}

}  // namespace
