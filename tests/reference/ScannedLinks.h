// The linkers' answers in their straightforward form: every question walks the list or
// a node's children, nothing is cached, and every link is made afresh. The tests hold
// CLinkIndex against these.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "analysis/Node.h"
#include "analysis/WordLetters.h"
#include "analysis/WordSearcher.h"

namespace reference {

// Offers the linker the operations it expects of an index, so that CFlowLinker can be compiled on
// either. Searches return the list's size when nothing is found.
class CScannedLinks final {
public:
    explicit CScannedLinks(NodeList& nodes) : m_nodes(nodes) {}

    // Must come before NextLoopEnd, which uses the searcher without a check.
    void Reset(CWordSearcher& searcher) { m_searcher = &searcher; }

    std::size_t NextCaseStart(std::size_t node) const {
        while (node < m_nodes.size() && !m_nodes[node].incase) {
            ++node;
        }
        // Brings a start beyond the end back to the size: from 9 in a list of 5 the answer is 5.
        return std::min(node, m_nodes.size());
    }
    std::size_t NextLoopEnd(std::size_t node) const {
        while (node < m_nodes.size() && !m_searcher->Search(m_nodes[node].label, "while") &&
               !m_searcher->Search(m_nodes[node].label, ";")) {
            ++node;
        }
        return std::min(node, m_nodes.size());
    }
    // Starts with the node itself: for levels 2, 3, 1, asking from 0 below 2 gives 2.
    std::size_t NextBelow(std::size_t node, std::int32_t level) const {
        while (node < m_nodes.size() && m_nodes[node].level >= level) {
            ++node;
        }
        return std::min(node, m_nodes.size());
    }
    unsigned LabelLetters(std::size_t node) const {
        return word_letters::LettersOf(m_nodes[node].label);
    }

    bool HasEdge(std::size_t from, std::size_t to) const {
        const std::vector<Node*>& children = m_nodes[from].children;
        // Children are matched by address, so the list must not move its nodes once links exist.
        return std::find(children.begin(), children.end(), &m_nodes[to]) != children.end();
    }
    void EdgeAdded(std::size_t, std::size_t) {}

    std::int32_t ReadIndo(std::size_t node) const { return m_nodes[node].indo; }
    // Clears from first up to but not including stop, which must not exceed the list's size.
    void ClearIndo(std::size_t first, std::size_t stop) {
        for (std::size_t node = first; node < stop; ++node) {
            m_nodes[node].indo = 0;
        }
    }

    struct Link {};
    // False means nothing is remembered, so node is left unset and the linker works the link out.
    bool Recall(std::size_t, std::size_t&) const { return false; }
    Link StartLink(std::size_t) const { return {}; }
    void FinishLink(const Link&, std::size_t, std::size_t) {}

private:
    NodeList& m_nodes;
    CWordSearcher* m_searcher = nullptr;
};

}  // namespace reference
