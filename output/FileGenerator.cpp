#include "output/FileGenerator.h"

#include <fstream>

#include "output/TextBuffer.h"
#include "platform/File.h"

CFileGenerator::CFileGenerator(const std::string& path)
    : m_path(path), m_nodes(GetNodeList()), m_position(m_nodes->data()) {}

CFileGenerator::~CFileGenerator() {
    ReleaseNodeList();
}

void CFileGenerator::Generate() {
    std::ofstream stream;
    platform::OpenOutputFile(stream, m_path);
    if (!stream.is_open()) {
        return;
    }
    Write(stream);
}

void CFileGenerator::Write(std::ostream& out) {
    CTextBuffer text(out);
    (text << "digraph G").EndLine();
    (text << "{").EndLine();
    // The end is read again before every node.
    while (m_position != m_nodes->data() + m_nodes->size()) {
        (text << '\t' << m_position->number).EndLine();
        for (const Node* child : m_position->children) {
            (text << '\t' << m_position->number << " ->" << child->number).EndLine();
        }
        ++m_position;
    }
    (text << "}").EndLine();
}
