// The two diagnostic dumps of the node list: the node dump, written right after the
// parse, and the tree dump, written once the graph is built.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "analysis/Node.h"
#include "output/PaddedText.h"

class CGraphPreparator {
public:
    // Takes the node list from GetNodeList(); does not own it.
    CGraphPreparator();
    ~CGraphPreparator() = default;
    CGraphPreparator(const CGraphPreparator&) = delete;
    CGraphPreparator& operator=(const CGraphPreparator&) = delete;

    // Each writes its dump to the file that the Windows path `path` names through the
    // drive map, replacing it; a path that cannot be opened, or a failed write, is
    // recorded in the thread's current output file set (platform/OutputFiles.h), if any.
    // DumpNodes gives the dump's size: the bytes it wrote, or where it could not write them
    // all, the bytes it would have.
    std::uint64_t DumpNodes(const std::string& path);
    void DumpTree(const std::string& path);

    void WriteNodes(std::ostream& out) const;
    void WriteTree(std::ostream& out) const;
    // The bytes each dump would write now; and the tree dump's room, each number counted at
    // its longest, which its bytes never exceed: the room costs less to find, and mostly
    // suffices.
    std::uint64_t NodesSize() const;
    std::uint64_t TreeSize() const;
    std::uint64_t TreeRoom() const;

private:
    using Writer = void (CGraphPreparator::*)(std::ostream&) const;
    // The bytes written, or nothing where the file could not be opened or written whole.
    std::optional<std::uint64_t> Dump(const std::string& path, Writer write) const;
    // One template for writing and for counting, so that the two cannot disagree; each
    // node's lines are one piece (CTextBuffer::WritePiece).
    template <class Text>
    void NodesTo(Text& text) const;
    template <class Text>
    void TreeTo(Text& text) const;
    template <class Text>
    static void NodeBlockTo(const Node& node, Text& text);
    // A node's lines of the tree dump, each led by `indent`.
    template <class Text>
    static void TreeBlockTo(const Node& node, PaddedText indent, Text& text);
    // The count in decimal, then that many tabs.
    template <class Text>
    static void WriteIndent(Text& text, std::int32_t count);

    NodeList* m_nodes;
};
