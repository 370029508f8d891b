#include "graph/GraphBuilder.h"

#include <algorithm>

#include "graph/Components.h"

CGraphBuilder::CGraphBuilder() : m_nodes(*GetNodeList()), m_position(m_nodes.data()) {}

bool CGraphBuilder::Build() {
    NumberNodes();
    for (Node& node : m_nodes) {
        for (const Node* child : node.children) {
            m_edges.insert(EdgeKey(&node, child));
        }
    }
    m_linked.assign(m_nodes.size(), Linked{});
    m_indoCleared.Reset(m_nodes.size());
    m_pendingIndo.Reset(m_nodes);
    m_index.Reset(m_nodes, m_dictionary);
    while (m_position != End()) {
        Node* const resume = LinkStatement(m_position);
        m_position = resume == m_position ? m_position + 1 : resume;
    }
    return true;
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

void CGraphBuilder::NumberNodes() {
    std::int32_t number = 0;
    for (Node& node : m_nodes) {
        node.number = number++;
    }
}

void CGraphBuilder::AddEdge(Node* from, Node* to) {
    if (!HasEdge(from, to)) {
        from->children.push_back(to);
        m_edges.insert(EdgeKey(from, to));
    }
}

bool CGraphBuilder::HasEdge(const Node* from, const Node* to) const {
    return to == from || m_edges.count(EdgeKey(from, to)) != 0;
}

std::uint64_t CGraphBuilder::EdgeKey(const Node* from, const Node* to) const {
    return static_cast<std::uint64_t>(PositionOf(from)) << 32 | PositionOf(to);
}

Node* CGraphBuilder::ExitScan(Node* from, const Node* reference) const {
    // Stops at the first node less deeply nested than `reference` that lies in its case
    // or outside every switch.
    std::size_t x = PositionOf(from);
    while ((x = m_index.NextBelow(x, reference->level)) < m_nodes.size()) {
        const Node& node = m_nodes[x];
        if (node.casenum == reference->casenum || node.casenum <= 0) {
            break;
        }
        ++x;
    }
    return At(x);
}

Node* CGraphBuilder::LinkNext(Node* first_statement) {
    Node* const resume = LinkStatement(first_statement);
    return resume == first_statement ? first_statement + 1 : resume;
}

Node* CGraphBuilder::LinkStatement(Node* node) {
    const std::size_t position = PositionOf(node);
    Linked& linked = m_linked[position];
    if (linked.known && m_indoCleared.LatestIn(position, linked.lastRead) <= linked.time) {
        m_lastIndoRead = std::max(m_lastIndoRead, linked.lastRead);
        return linked.resume;
    }
    const std::size_t outerLastRead = m_lastIndoRead;
    m_lastIndoRead = position;
    const std::uint64_t before = m_indoCleared.Now();
    Node* const resume = Dispatch(node);
    // A link that cleared `indo` itself would not be repeated by linking again.
    if (m_indoCleared.Now() == before) {
        linked = {true, before, m_lastIndoRead, resume};
    }
    m_lastIndoRead = std::max(outerLastRead, m_lastIndoRead);
    return resume;
}

Node* CGraphBuilder::Dispatch(Node* node) {
    if (ReadIndo(node) != 0) {
        return LinkDoWhile(node);
    }
    if (node->haselse) {
        return LinkIfElse(node);
    }
    if (m_dictionary.Search(node->label, "if")) {
        return LinkIf(node, nullptr);
    }
    if (m_dictionary.Search(node->label, "while")) {
        return LinkWhile(node);
    }
    if (m_dictionary.Search(node->label, "switch")) {
        return LinkSwitch(node);
    }
    return node;
}

// Walks from `first` until the walk reaches or passes `stop`, or the end of the list.
// A nested linker may hand back a node beyond `stop` (a switch nested in a case branch
// does); the walk ends there rather than running on through the rest of the list.
Node* CGraphBuilder::WalkTo(Node* first, const Node* stop) {
    Node* s = first;
    while (s != End() && s < stop) {
        s = LinkNext(s);
    }
    return s;
}

Node* CGraphBuilder::LinkIf(Node* parent, Node* stop) {
    Node* s = parent + 1;
    if (s != End()) {
        AddEdge(parent, s);
    }
    Node* x = nullptr;
    if (stop == nullptr) {
        while (s != End() && parent->level < s->level) {
            s = LinkNext(s);
        }
        x = s;
    } else {
        s = WalkTo(s, stop);
        x = s;
        if (parent->inelse == 0) {
            while (x != End() && x->inelse > 0) {
                ++x;
            }
        }
    }
    Node* const last = s - 1;
    x = ExitScan(x, last);
    while (x != End() && x->iselse) {
        ++x;
    }
    if (x != End()) {
        AddEdge(last, x);
        if (!parent->haselse) {
            AddEdge(parent, x);
        }
    }
    // Back to the node just before the if, whatever it is; the first node has none.
    if (parent->inwhile != 0 && parent != m_nodes.data()) {
        AddEdge(last, parent - 1);
    }
    return last;
}

Node* CGraphBuilder::LinkIfElse(Node* parent) {
    Node* x = parent + 1;
    while (x != End() && !x->iselse) {
        ++x;
    }
    // Skip else branches nested in the then-branch; a do-while starts one level deeper.
    while (x != End() && x->level != parent->level + 1 &&
           !(ReadIndo(x) != 0 && x->level == parent->level + 2)) {
        ++x;
    }
    // No else branch in the list (the text ends inside the if): link it as a plain if.
    if (x == End()) {
        return LinkIf(parent, nullptr);
    }
    Node* const last = LinkIf(parent, x);
    Node* const elseFirst = last + 1;
    if (elseFirst == End()) {
        return elseFirst;
    }
    AddEdge(parent, elseFirst);
    return LinkElse(elseFirst);
}

Node* CGraphBuilder::LinkElse(Node* parent) {
    Node* s = parent;
    do {
        s = LinkNext(s);
    } while (s != End() && s->level > parent->level);
    Node* const last = s - 1;
    Node* const x = ExitScan(s, last);
    if (x != End()) {
        AddEdge(last, x);
    }
    return last + 1;
}

Node* CGraphBuilder::LinkWhile(Node* parent) {
    Node* s = parent + 1;
    if (s != End()) {
        AddEdge(parent, s);
    }
    while (s != End() && s->level > parent->level) {
        s = LinkNext(s);
    }
    Node* x = s;
    Node* const last = s - 1;
    if (parent->inelse == 0) {
        while (x != End() && x->inelse > 0) {
            ++x;
        }
    }
    x = ExitScan(x, last);
    AddEdge(last, parent);
    if (x != End()) {
        AddEdge(last, x);
        AddEdge(parent, x);
    }
    return last;
}

Node* CGraphBuilder::LinkDoWhile(Node* parent) {
    Node* const first = parent + 1;
    if (first != End()) {
        AddEdge(parent, first);
    }
    Node* const whileofdo = At(m_index.NextLoopEnd(PositionOf(first)));
    if (whileofdo != End()) {
        AddEdge(whileofdo, parent);
    }
    const std::size_t stop = PositionOf(whileofdo);
    for (std::size_t position = m_pendingIndo.NextFrom(PositionOf(parent)); position < stop;
         position = m_pendingIndo.NextFrom(position + 1)) {
        ClearIndo(At(position));
    }
    WalkTo(parent, whileofdo);
    // No closing node in the list (the text ends inside the loop): the body is linked
    // and the loop has no back edge and no exit.
    if (whileofdo == End()) {
        return End();
    }
    Node* const x = ExitScan(whileofdo, first);
    if (x != End()) {
        AddEdge(whileofdo, x);
    }
    return whileofdo + 1;
}

void CGraphBuilder::ClearIndo(Node* node) {
    if (node->indo != 0) {
        node->indo = 0;
        m_indoCleared.Change(PositionOf(node));
        m_pendingIndo.Cleared(PositionOf(node));
    }
}

std::int32_t CGraphBuilder::ReadIndo(const Node* node) {
    m_lastIndoRead = std::max(m_lastIndoRead, PositionOf(node));
    return node->indo;
}

Node* CGraphBuilder::LinkSwitch(Node* parent) {
    Node* s = parent + 1;
    Node* x = At(m_index.NextBelow(PositionOf(parent) + 1, parent->level + 1));
    // A switch that ends the then-branch of an if leaves past the else branch.
    const auto inElsePart = [](const Node* node) { return node->haselse || node->inelse != 0; };
    if (x != End() && inElsePart(x) && parent->inif != 0) {
        while (x != End() && inElsePart(x)) {
            ++x;
        }
    }
    while (s != End() && s->level > parent->level) {
        AddEdge(parent, s);
        s = LinkCase(s, x);
    }
    return s;
}

Node* CGraphBuilder::LinkCase(Node* parent, Node* exit) {
    // The next case's first node, or the first node after the switch.
    Node* const next = At(std::min(m_index.NextCaseStart(PositionOf(parent) + 1),
                                   m_index.NextBelow(PositionOf(parent) + 1, parent->level)));
    Node* const last = WalkTo(parent, next) - 1;
    if (exit != End()) {
        AddEdge(last, exit);
    }
    return last + 1;
}
