// The node list as the linkers see it: by position, every field they read but `indo`,
// and the edges they add. `indo` changes while the graph is linked and the resume nodes
// the linkers remember depend on it, so it is read only through the link answers,
// which note every read (see CFlowLinker).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Node.h"

class CLinkNodes {
public:
    explicit CLinkNodes(NodeList& nodes) : m_list(nodes) {}

    std::size_t Count() const { return m_list.size(); }
    const std::string& Label(std::size_t node) const { return m_list[node].label; }
    std::int32_t Level(std::size_t node) const { return m_list[node].level; }
    std::int32_t InWhile(std::size_t node) const { return m_list[node].inwhile; }
    bool HasElse(std::size_t node) const { return m_list[node].haselse; }
    bool IsElse(std::size_t node) const { return m_list[node].iselse; }
    std::int32_t InElse(std::size_t node) const { return m_list[node].inelse; }
    std::int32_t InIf(std::size_t node) const { return m_list[node].inif; }
    std::int32_t CaseNum(std::size_t node) const { return m_list[node].casenum; }
    bool InCase(std::size_t node) const { return m_list[node].incase; }

    void AddChild(std::size_t from, std::size_t to) {
        std::vector<Node*>& children = m_list[from].children;
        // Most nodes get two children (a branch and its way past): room for both at once
        // spares the second allocation and the move.
        if (children.empty()) {
            children.reserve(2);
        }
        children.push_back(&m_list[to]);
    }
    // Sets every node's `number` to its position.
    void Number() {
        std::int32_t number = 0;
        for (Node& node : m_list) {
            node.number = number++;
        }
    }

private:
    NodeList& m_list;
};
