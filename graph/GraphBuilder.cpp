#include "graph/GraphBuilder.h"

#include "graph/Components.h"
#include "graph/FlowLinker-inl.h"

template class CFlowLinker<CLinkIndex>;

CGraphBuilder::CGraphBuilder() : CGraphBuilder(*GetNodeList()) {}

CGraphBuilder::CGraphBuilder(NodeList& nodes) : m_nodes(nodes), m_linker(m_nodes) {}

void CGraphBuilder::Build() {
    m_linker.Link();
}

std::int32_t CGraphBuilder::GetComplexity() const {
    std::int64_t edges = 0;
    for (const Node& node : m_nodes) {
        edges += static_cast<std::int64_t>(node.children.size());
    }
    const std::int64_t value = edges - static_cast<std::int64_t>(m_nodes.size()) + 2;
    // E − N + 2 is below 1 only for a graph in pieces (a connected one has E ≥ N − 1),
    // which text no one meant as a function leaves; McCabe's value over P pieces,
    // E − N + 2P, is at least 1. Every other graph keeps E − N + 2, pieces or not.
    if (value >= 1) {
        return static_cast<std::int32_t>(value);
    }
    const auto components = static_cast<std::int64_t>(CountComponents(m_nodes));
    return static_cast<std::int32_t>(value - 2 + 2 * components);
}

void CGraphBuilder::ReleaseNodes() {
    ReleaseNodeList();
}
