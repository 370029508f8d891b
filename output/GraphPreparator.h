// The two diagnostic dumps of the node list: the node dump, written right after the
// parse, and the tree dump, written once the graph is built.
#pragma once

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>

#include "analysis/Node.h"

class CTextBuffer;

class CGraphPreparator {
public:
    // Takes the node list from GetNodeList(); does not own it.
    CGraphPreparator();
    virtual ~CGraphPreparator() = default;
    CGraphPreparator(const CGraphPreparator&) = delete;
    CGraphPreparator& operator=(const CGraphPreparator&) = delete;

    // Each opens the Windows path `path` through the drive map, truncating it, and
    // writes its dump there; a file that cannot be opened is skipped silently.
    void DumpNodes(const std::string& path);
    void DumpTree(const std::string& path);

    void WriteNodes(std::ostream& out) const;
    void WriteTree(std::ostream& out) const;

private:
    using Writer = void (CGraphPreparator::*)(std::ostream&) const;
    void Dump(const std::string& path, Writer write);
    // The count in decimal, then that many tabs.
    static void WriteIndent(CTextBuffer& text, std::int32_t count);

    NodeList* m_nodes;
    std::ofstream m_stream;
};
