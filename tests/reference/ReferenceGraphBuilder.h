// The graph builder in its straightforward form, kept to check the indexed one against:
// the same steps, with every scan walking the list and every edge test searching the
// node's children.
#pragma once

#include <cstdint>

#include "analysis/Node.h"
#include "analysis/WordSearcher.h"

namespace reference {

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
    void NumberNodes();
    void AddEdge(Node* from, Node* to);
    static bool HasEdge(const Node* from, const Node* to);
    Node* LinkStatement(Node* node);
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
};
}  // namespace reference
