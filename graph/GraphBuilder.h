// The flow edge builder: numbers the parsed nodes and links them into a control-flow
// graph, in place on the process-wide node list; and the graph's complexity value.
//
// It recognises a node's kind by its fields and by keyword tests on its label, and
// finds the extent of a construct by scanning forward and comparing levels and branch
// fields. Every linker takes a node and returns its resume node: when that is the node
// it was given, the caller moves on to the next one.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "analysis/Node.h"
#include "analysis/WordSearcher.h"
#include "graph/LatestChange.h"
#include "graph/NodeIndex.h"
#include "graph/PendingIndo.h"

class CGraphBuilder {
public:
    // Takes the node list from GetNodeList(). Construct only once the parse is done.
    CGraphBuilder();
    virtual ~CGraphBuilder() = default;
    CGraphBuilder(const CGraphBuilder&) = delete;
    CGraphBuilder& operator=(const CGraphBuilder&) = delete;

    // Numbers the nodes and adds every edge. Always true.
    bool Build();
    // Edges − nodes + 2 × components over the whole list: McCabe's value summed over the
    // pieces that the list leaves unconnected. At least 1; 2 for the empty list.
    std::int32_t GetComplexity() const;
    // Deletes the node list. Nothing but the destructor may follow.
    void ReleaseNodes();

private:
    Node* End() const { return m_nodes.data() + m_nodes.size(); }
    Node* At(std::size_t position) const { return m_nodes.data() + position; }
    std::size_t PositionOf(const Node* node) const {
        return static_cast<std::size_t>(node - m_nodes.data());
    }
    void NumberNodes();
    void AddEdge(Node* from, Node* to);
    bool HasEdge(const Node* from, const Node* to) const;
    std::uint64_t EdgeKey(const Node* from, const Node* to) const;
    Node* LinkStatement(Node* node);
    Node* Dispatch(Node* node);
    void ClearIndo(Node* node);
    std::int32_t ReadIndo(const Node* node);
    Node* LinkNext(Node* first_statement);
    Node* LinkIf(Node* parent, Node* stop);
    Node* LinkIfElse(Node* parent);
    Node* LinkElse(Node* parent);
    Node* LinkWhile(Node* parent);
    Node* LinkDoWhile(Node* parent);
    Node* LinkSwitch(Node* parent);
    Node* LinkCase(Node* parent, Node* exit);
    Node* WalkTo(Node* first, const Node* stop);
    Node* ExitScan(Node* from, const Node* reference) const;

    CWordSearcher m_dictionary;
    NodeList& m_nodes;
    Node* m_position;
    // Every edge in the list, so that a node with many children is not searched.
    std::unordered_set<std::uint64_t> m_edges;
    CNodeIndex m_index;

    // The walks visit some nodes again (a linker resumes at the last node of a body).
    // Linking a node adds edges and finds its resume node from node fields of which only
    // `indo` changes during the build; the link reads `indo` of nodes from itself up to
    // some later one. While no `indo` in that range has been cleared, linking the node
    // again would only repeat the edges it added.
    struct Linked {
        bool known = false;
        std::uint64_t time = 0;    // m_indoCleared.Now() when it was linked
        std::size_t lastRead = 0;  // the furthest position whose `indo` it read
        Node* resume = nullptr;
    };
    std::vector<Linked> m_linked;
    CLatestChange m_indoCleared;
    CPendingIndo m_pendingIndo;
    std::size_t m_lastIndoRead = 0;
};
