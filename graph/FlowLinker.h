// The flow edge rules: the linkers that take the parsed nodes one construct at a time
// and add its edges, in place on the node list.
//
// A linker recognises a node's kind by its fields and by keyword tests on its label.
// It takes a node and returns its resume node: when that is the node it was given, the
// caller moves on to the next one. Nodes are list positions; the count of nodes stands
// for the end of the list.
//
// The linkers ask `LinkAnswers` where a construct ends (the next case start, loop end
// or node below a level), what letters a label holds, whether an edge is there, what a node's
// `indo` reads, and whether linking a node again would only repeat an earlier link. CLinkIndex
// answers from tables and caches; the tests hold it against straightforward scans. It offers
//   explicit LinkAnswers(NodeList& nodes);
//   void Reset(CWordSearcher& searcher);  // once the list is final, before any question
//   std::size_t NextCaseStart(std::size_t node) const;
//   std::size_t NextLoopEnd(std::size_t node) const;
//   std::size_t NextBelow(std::size_t node, std::int32_t level) const;
//   unsigned LabelLetters(std::size_t node) const;  // word_letters::LettersOf of its label
//   bool HasEdge(std::size_t from, std::size_t to) const;
//   void EdgeAdded(std::size_t from, std::size_t to);
//   std::int32_t ReadIndo(std::size_t node);
//   void ClearIndo(std::size_t first, std::size_t stop);  // every node in [first, stop)
//   bool Recall(std::size_t node, std::size_t& resume);
//   Link StartLink(std::size_t node);
//   void FinishLink(const Link& link, std::size_t node, std::size_t resume);
// as CLinkIndex describes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "analysis/Node.h"
#include "analysis/WordSearcher.h"
#include "graph/LinkNodes.h"

template <typename LinkAnswers>
class CFlowLinker {
public:
    using Position = std::size_t;

    explicit CFlowLinker(NodeList& nodes) : m_nodes(nodes), m_answers(nodes) {}
    ~CFlowLinker() = default;
    CFlowLinker(const CFlowLinker&) = delete;
    CFlowLinker& operator=(const CFlowLinker&) = delete;

    // Numbers the nodes and adds every edge, which the list must not have yet. Each call
    // links the list as it is then, so a linker may be used again on a list refilled.
    void Link();

private:
    // LinkIf without a node to stop at.
    static constexpr Position kNoStop = std::numeric_limits<Position>::max();

    Position End() const { return m_nodes.Count(); }
    bool LabelHolds(Position node, std::string_view word) {
        return m_dictionary.Search(m_nodes.Label(node), word);
    }
    void AddEdge(Position from, Position to);
    Position LinkStatement(Position node);
    Position Dispatch(Position node);
    Position LinkNext(Position first_statement);
    Position LinkIf(Position parent, Position stop);
    Position LinkIfElse(Position parent);
    Position LinkElse(Position parent);
    Position LinkWhile(Position parent);
    Position LinkDoWhile(Position parent);
    Position LinkSwitch(Position parent);
    Position LinkCase(Position parent, Position exit);
    Position WalkTo(Position first, Position stop);
    // The final "}" node that every parse ends with.
    bool IsFunctionEnd(Position node) const {
        return node + 1 == End() && m_nodes.Level(node) == 0 && m_nodes.Label(node) == "}";
    }
    Position ExitScan(Position from, Position reference) const;

    CLinkNodes m_nodes;
    CWordSearcher m_dictionary;
    LinkAnswers m_answers;
    Position m_position = 0;
};
