#include "output/GraphPreparator.h"

#include "platform/File.h"

namespace {

// The one label whose node never lists its children.
bool IsFunctionEnd(const Node& node) {
    return node.label == "}";
}

}  // namespace

CGraphPreparator::CGraphPreparator() : m_nodes(GetNodeList()) {}

void CGraphPreparator::DumpNodes(std::string path) {
    // Opening again clears the state a failed open left, so one failed dump does not
    // silence the next.
    platform::OpenOutputFile(m_stream, path);
    if (m_stream.is_open()) {
        WriteNodes(m_stream);
    }
    m_stream.close();
}

void CGraphPreparator::DumpTree(std::string path) {
    platform::OpenOutputFile(m_stream, path);
    if (m_stream.is_open()) {
        WriteTree(m_stream);
    }
    m_stream.close();
}

void CGraphPreparator::WriteNodes(std::ostream& out) const {
    for (const Node& node : *m_nodes) {
        out << node.level << ' ' << node.label << '\n';
        out << "inelse " << node.inelse << '\n';
        out << "iselse " << (node.iselse ? 1 : 0) << '\n';
        out << "inif " << node.inif << '\n';
        out << "indo " << node.indo << '\n';
        if (!IsFunctionEnd(node)) {
            for (const Node* child : node.children) {
                WriteIndent(out, node.level);
                out << "child label " << child->label << '\n';
            }
        }
        out << '\n';
    }
    out.flush();
}

void CGraphPreparator::WriteTree(std::ostream& out) const {
    for (const Node& node : *m_nodes) {
        const auto line = [&](const char* key, const auto& value) {
            WriteIndent(out, node.level);
            out << key << value << '\n';
        };
        line("node number ", node.number);
        line("label ", node.label);
        line("level ", node.level);
        line("word ", node.word);
        line("inif ", node.inif);
        line("inelse ", node.inelse);
        line("inwhile ", node.inwhile);
        line("indo ", node.indo);
        line("incase ", node.incase ? 1 : 0);
        line("casenum ", node.casenum);
        line("children: ", "");
        if (!IsFunctionEnd(node)) {
            for (const Node* child : node.children) {
                line("child label ", child->label);
                line("child word ", child->word);
                line("child number ", child->number);
            }
        }
        out << '\n';
    }
    out.flush();
}

void CGraphPreparator::WriteIndent(std::ostream& out, std::int32_t count) {
    out << count;
    if (count > 0) {
        out << std::string(static_cast<std::size_t>(count), '\t');
    }
}
