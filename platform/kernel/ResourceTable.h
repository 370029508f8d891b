// The table of one module's resources, as scripts/compile-resources writes it into the
// module. Its registration, a static object of the module, hands the table to the
// lookups of Resources.h under the module's handle while the module is loaded.
#pragma once

#include <cstddef>
#include <span>

#include "platform/kernel/Types.h"

namespace platform {

struct CResourceEntry {
    WORD typeNumber;       // the platform's numbered type, or 0 for a named type
    const char* typeName;  // the named type ("TYPELIB") when typeNumber is 0
    WORD id;
    const unsigned char* data;  // followed by a NUL that size does not count
    std::size_t size;
};

class CResourceRegistration {
public:
    explicit CResourceRegistration(std::span<const CResourceEntry> entries);
    ~CResourceRegistration();
    CResourceRegistration(const CResourceRegistration&) = delete;
    CResourceRegistration& operator=(const CResourceRegistration&) = delete;

private:
    HINSTANCE m_module;
    std::span<const CResourceEntry> m_entries;
};

}  // namespace platform
