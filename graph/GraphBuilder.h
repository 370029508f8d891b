// The flow edge builder: numbers the parsed nodes and links them into a control-flow
// graph, in place on the thread's node list; and the graph's complexity value.
// The rules are CFlowLinker's; this builder runs them on the indexed answers.
#pragma once

#include <cstdint>

#include "analysis/Node.h"
#include "graph/FlowLinker.h"
#include "graph/LinkIndex.h"

extern template class CFlowLinker<CLinkIndex>;

class CGraphBuilder {
public:
    // Takes the node list from GetNodeList(). Construct only once the parse is done.
    CGraphBuilder();
    // Builds on `nodes`, which must outlive the builder.
    explicit CGraphBuilder(NodeList& nodes);
    ~CGraphBuilder() = default;
    CGraphBuilder(const CGraphBuilder&) = delete;
    CGraphBuilder& operator=(const CGraphBuilder&) = delete;

    // Numbers the nodes and adds every edge. Each call builds the list as it is then:
    // a builder is used again on a list parsed anew, its indexes keeping their room.
    void Build();
    // Edges − nodes + 2 over the whole list; 2 for the empty list. Where that is below 1,
    // which only a graph in pieces gives, edges − nodes + 2 × pieces, which is at least 1.
    std::int32_t GetComplexity() const;
    // Deletes the node list. Nothing but the destructor may follow.
    void ReleaseNodes();

private:
    NodeList& m_nodes;
    CFlowLinker<CLinkIndex> m_linker;
};
