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
    out << "digraph G" << std::endl << "{" << std::endl;
    // The end is read again before every node.
    while (m_position != m_nodes->data() + m_nodes->size()) {
        out << '\t' << m_position->number << std::endl;
        for (const Node* child : m_position->children) {
            out << '\t' << m_position->number << " ->" << child->number << std::endl;
        }
        ++m_position;
    }
    out << "}" << std::endl;
}
