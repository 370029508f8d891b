#include "analysis/Node.h"

#include <memory>

namespace {

// The one list of the process; one analysis at a time.
std::unique_ptr<NodeList>& Slot() {
    static std::unique_ptr<NodeList> slot;
    return slot;
}

}  // namespace

NodeList* GetNodeList() {
    if (!Slot()) {
        Slot() = std::make_unique<NodeList>();
    }
    return Slot().get();
}

void ReleaseNodeList() {
    Slot().reset();
}
