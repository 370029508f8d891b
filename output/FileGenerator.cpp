/*
 * Writes the node list as a DOT digraph, or measures that text, through the one template
 * WriteFrom, so the sizes follow the written text. They share m_position: Write moves it to the
 * end, so Size and Room have to be asked before Generate, and a second Write gives a graph without
 * nodes.
 */
#include "output/FileGenerator.h"

#include "output/TextBuffer.h"
#include "output/TextCounter.h"
#include "platform/File.h"

// Keeps a pointer into the list's storage, so the list has to be complete by now; m_position reads
// m_nodes, which must stay declared before it.
CFileGenerator::CFileGenerator(const std::string& path)
    : m_path(path), m_nodes(GetNodeList()), m_position(m_nodes->data()) {}

CFileGenerator::~CFileGenerator() {
    ReleaseNodeList();
}

void CFileGenerator::Generate() {
    std::unique_ptr<platform::COutputFile> file = platform::OpenOutputFile(m_path);
    if (!file) {
        return;
    }
    Write(file->Stream());
    platform::CloseOutputFile(std::move(file));
}

void CFileGenerator::Write(std::ostream& out) {
    CTextBuffer text(out);
    const Node* end = m_nodes->data() + m_nodes->size();
    WriteFrom(m_position, end, text);
    m_position = m_nodes->data() + m_nodes->size();
}

std::uint64_t CFileGenerator::Size() const {
    CTextCounter text;
    WriteFrom(m_position, m_nodes->data() + m_nodes->size(), text);
    return text.Size();
}

std::uint64_t CFileGenerator::Room() const {
    CTextRoom text;
    WriteFrom(m_position, m_nodes->data() + m_nodes->size(), text);
    return text.Size();
}

// Node 1 with the children 2 and 3 gives its own line, then "1 ->2" and "1 ->3", each after a tab.
template <class Text>
void CFileGenerator::NodeLinesTo(const Node& node, Text& text) {
    (text << '\t' << node.number).EndLine();
    for (const Node* child : node.children) {
        (text << '\t' << node.number << " ->" << child->number).EndLine();
    }
}

template <class Text>
void CFileGenerator::WriteFrom(const Node* position, const Node* end, Text& text) {
    (text << "digraph G").EndLine();
    (text << "{").EndLine();
    for (; position != end; ++position) {
        text.WritePiece([&](auto& piece) { NodeLinesTo(*position, piece); });
    }
    (text << "}").EndLine();
}
