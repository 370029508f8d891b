// The DOT file writer: the graph's shape as a Graphviz digraph, one line per node and
// one per edge, nodes named by their number.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "analysis/Node.h"

class CFileGenerator {
public:
    // `path` is a Windows path, opened through the drive map when Generate runs.
    explicit CFileGenerator(const std::string& path);
    // Releases the node list if one still exists.
    ~CFileGenerator();
    CFileGenerator(const CFileGenerator&) = delete;
    CFileGenerator& operator=(const CFileGenerator&) = delete;

    // Writes the DOT file; a path that cannot be opened, or a failed write, is recorded
    // in the thread's current output file set (platform/OutputFiles.h), if any.
    void Generate();
    // Writes the DOT text of the nodes from the position on, and leaves the position
    // at the end of the list.
    void Write(std::ostream& out);
    // The bytes that Generate would write now; and its room, each number counted at its
    // longest, which they never exceed. The position stays.
    std::uint64_t Size() const;
    std::uint64_t Room() const;

private:
    // A node's line and its edges' lines, a piece of the text (CTextBuffer::WritePiece).
    template <class Text>
    static void NodeLinesTo(const Node& node, Text& text);
    template <class Text>
    static void WriteFrom(const Node* position, const Node* end, Text& text);

    std::string m_path;
    NodeList* m_nodes;
    Node* m_position;
};
