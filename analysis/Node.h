// The statement node and the node list that carries an analysis from the parser to the
// graph builder and the writers: one list per thread, one analysis at a time on each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One control statement header, block of plain code, do-loop closing line, or the end
// of the function. A plain record: copying it copies every field, `children` included.
// The fields are ordered by size, so that a node takes no more than 112 bytes: a long
// function's node list is most of the memory its run touches.
struct Node {
    std::string label;
    // The construct's keyword ("if", "while", "do", "switch", "case"), or empty: always one of
    // the parser's literals, which outlive every list, so it is not a string of its own.
    std::string_view word;
    // Successors, in the order the graph builder added them. Each points at another
    // node of the same list; valid only while nothing is appended to the list.
    std::vector<Node*> children;
    std::int32_t level = 0;
    std::int32_t inwhile = 0;
    std::int32_t inelse = 0;
    std::int32_t indo = 0;
    std::int32_t inif = 0;
    std::int32_t casenum = 0;
    std::int32_t number = 0;
    // The lines of the analysed text the node stands for, from 1; 0 where not known.
    // Not part of any dump: they serve the labelled picture only.
    std::int32_t firstLine = 0;
    std::int32_t lastLine = 0;
    bool haselse = false;
    bool iselse = false;
    bool incase = false;
};

// Nodes by value, in the order the parser created them; the final "}" node is last.
using NodeList = std::vector<Node>;

// The calling thread's node list, created empty when there is none. The slot owns it; a
// thread releases its list before it ends (NodeListRelease), or the list is lost.
NodeList* GetNodeList();
// Destroys the calling thread's node list, if any; harmless when there is none.
void ReleaseNodeList();

// Releases the calling thread's node list when it goes, on every way out of an analysis,
// an exception included.
struct NodeListRelease {
    NodeListRelease() = default;
    NodeListRelease(const NodeListRelease&) = delete;
    NodeListRelease& operator=(const NodeListRelease&) = delete;
    ~NodeListRelease() { ReleaseNodeList(); }
};
