/*
 * Counts components by joining the two ends of each edge in disjoint sets.
 */
#include "graph/Components.h"

#include "graph/DisjointSets.h"

std::size_t CountComponents(const NodeList& nodes) {
    CDisjointSets sets(nodes.size());
    for (std::size_t position = 0; position < nodes.size(); ++position) {
        for (const Node* child : nodes[position].children) {
            // Subtracting the list's start turns the child pointer into its position.
            sets.Join(position, static_cast<std::size_t>(child - nodes.data()));
        }
    }
    return sets.Sets();
}
