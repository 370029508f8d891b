#include "graph/GraphBuilder.h"

#include <algorithm>

#include "graph/Components.h"
#include "graph/FlowLinker-inl.h"

template class CFlowLinker<CLinkIndex>;

CGraphBuilder::CGraphBuilder() : m_nodes(*GetNodeList()), m_linker(m_nodes) {}

void CGraphBuilder::Build() {
    m_linker.Link();
}

std::int32_t CGraphBuilder::GetComplexity() const {
    std::int64_t edges = 0;
    for (const Node& node : m_nodes) {
        edges += static_cast<std::int64_t>(node.children.size());
    }
    // The empty list counts as one component, so that it keeps the value 2 of E − N + 2.
    const auto components =
        static_cast<std::int64_t>(std::max<std::size_t>(CountComponents(m_nodes), 1));
    return static_cast<std::int32_t>(edges - static_cast<std::int64_t>(m_nodes.size()) +
                                     2 * components);
}

void CGraphBuilder::ReleaseNodes() {
    ReleaseNodeList();
}
