// The events the studio can fire on an add-in's sinks: the application's twelve and the
// debugger's one, with their dispatch ids and the arguments the IDE passes.
#pragma once

#include <span>
#include <string_view>

#include "platform/com/Com.h"

namespace studio {

enum class EventSourceKind { kApplication, kDebugger };
// What an event carries: nothing, the build's error and warning counts, or an object
// (the document, the window, the breakpoint).
enum class EventArguments { kNone, kCounts, kObject };

struct EventEntry {
    std::string_view name;
    EventSourceKind source;
    DISPID id;
    EventArguments arguments;
};

std::span<const EventEntry> Events();
// Case-sensitive, as the interfaces spell them; null for no such event.
const EventEntry* FindEvent(std::string_view name);

}  // namespace studio
