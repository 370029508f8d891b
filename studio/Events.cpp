/*
 * Holds a fixed table that ties an event's name to the source that fires it, its dispatch id and
 * the kind of arguments it carries. Events exposes the whole table and FindEvent searches it by
 * exact name. Both refer to the same constant storage, so the span and the pointers stay valid for
 * the life of the program.
 */
#include "studio/Events.h"

#include <array>

#include "platform/ide/ApplicationEvents.h"
#include "platform/ide/DebuggerEvents.h"

namespace studio {
namespace {

using enum EventSourceKind;
using enum EventArguments;

// The size must match the rows: one row too many does not compile, but a size that is too large
// adds blank entries, which FindEvent would match for an empty name.
constexpr std::array<EventEntry, 13> kEvents{{
    {"BeforeBuildStart", kApplication, DISPID_BeforeBuildStart, kNone},
    {"BuildFinish", kApplication, DISPID_BuildFinish, kCounts},
    {"BeforeApplicationShutDown", kApplication, DISPID_BeforeApplicationShutDown, kNone},
    {"DocumentOpen", kApplication, DISPID_DocumentOpen, kObject},
    {"BeforeDocumentClose", kApplication, DISPID_BeforeDocumentClose, kObject},
    {"DocumentSave", kApplication, DISPID_DocumentSave, kObject},
    {"NewDocument", kApplication, DISPID_NewDocument, kObject},
    {"WindowActivate", kApplication, DISPID_WindowActivate, kObject},
    {"WindowDeactivate", kApplication, DISPID_WindowDeactivate, kObject},
    {"WorkspaceOpen", kApplication, DISPID_WorkspaceOpen, kNone},
    {"WorkspaceClose", kApplication, DISPID_WorkspaceClose, kNone},
    {"NewWorkspace", kApplication, DISPID_NewWorkspace, kNone},
    {"BreakpointHit", kDebugger, DISPID_BreakpointHit, kObject},
}};

}  // namespace

std::span<const EventEntry> Events() {
    return kEvents;
}

const EventEntry* FindEvent(std::string_view name) {
    for (const EventEntry& event : kEvents) {
        if (event.name == name) {
            return &event;
        }
    }
    return nullptr;
}

}  // namespace studio
