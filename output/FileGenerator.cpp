#include "output/FileGenerator.h"

#include <fstream>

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
    out << "digraph G\n{\n";
    // The end is read again before every node.
    while (m_position != m_nodes->data() + m_nodes->size()) {
        out << '\t' << m_position->number << '\n';
        for (const Node* child : m_position->children) {
            out << '\t' << m_position->number << " ->" << child->number << '\n';
        }
        ++m_position;
    }
    out << "}\n";
    // One flush at the end: the bytes are the same as flushing every line, without a
    // write per line.
    out.flush();
}
