/*
 * Finds resources in the tables that modules carry in their own data. A static registration object
 * adds each table to its module's record and takes it out when the module goes; FindResource
 * searches the record and returns the address of the matching entry as the handle, which the other
 * calls cast back. Only LoadString copies bytes, so handles and data pointers are good only while
 * the module stays loaded.
 */
#include "platform/kernel/Resources.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/kernel/ModuleTable.h"

namespace platform {

// The object's own address identifies the module, which works only for a static object of that
// module, not for one on the stack or heap.
CResourceRegistration::CResourceRegistration(std::span<const CResourceEntry> entries)
    : m_module(ModuleOf(this)), m_entries(entries) {
    std::lock_guard lock(kernel::LoaderLock());
    kernel::ModuleTable()[m_module].resources.push_back(m_entries);
}

CResourceRegistration::~CResourceRegistration() {
    std::lock_guard lock(kernel::LoaderLock());
    auto& tables = kernel::ModuleTable()[m_module].resources;
    // A module may register several tables; comparing the start address removes just this one.
    std::erase_if(tables, [this](std::span<const CResourceEntry> table) {
        return table.data() == m_entries.data();
    });
}

}  // namespace platform

namespace {

bool SameType(const platform::CResourceEntry& entry, LPCSTR type) {
    // A type is either a small number passed in place of a pointer or a real string. Names compare
    // without regard to case.
    if (IS_INTRESOURCE(type)) {
        return entry.typeNumber != 0 && entry.typeNumber == reinterpret_cast<UINT_PTR>(type);
    }
    return entry.typeNumber == 0 && strcasecmp(entry.typeName, type) == 0;
}

}  // namespace

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
    if (module == nullptr) {
        module = GetModuleHandle(nullptr);
    }
    std::lock_guard lock(platform::kernel::LoaderLock());
    const auto found = platform::kernel::ModuleTable().find(module);
    if (found == platform::kernel::ModuleTable().end() || type == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // Remembers whether the type exists at all, which decides between the two error codes below.
    bool typeFound = false;
    for (const auto& table : found->second.resources) {
        for (const auto& entry : table) {
            if (!SameType(entry, type)) {
                continue;
            }
            typeFound = true;
            // Entries have only numeric ids, so a string name matches none. Among duplicate ids
            // the first registered wins.
            if (IS_INTRESOURCE(name) && entry.id == reinterpret_cast<UINT_PTR>(name)) {
                // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): a handle to read-only data
                return reinterpret_cast<HRSRC>(const_cast<platform::CResourceEntry*>(&entry));
            }
        }
    }
    SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

namespace {
const platform::CResourceEntry* EntryOf(HRSRC resource) {
    return reinterpret_cast<const platform::CResourceEntry*>(resource);
}
}  // namespace

// The data is handed out in place, so there is nothing to free, and the entry alone locates it
// without the module.
HGLOBAL LoadResource(HMODULE /*module*/, HRSRC resource) {
    if (resource == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the platform hands out void*
    return const_cast<unsigned char*>(EntryOf(resource)->data);
}

LPVOID LockResource(HGLOBAL loaded) {
    return loaded;
}

DWORD SizeofResource(HMODULE /*module*/, HRSRC resource) {
    return resource == nullptr ? 0 : static_cast<DWORD>(EntryOf(resource)->size);
}

int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size) {
    // A larger id would be cut to 16 bits below and fetch another string: 0x10001 would become 1.
    if (buffer == nullptr || size <= 0 || id > 0xFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    HRSRC found = FindResource(module, MAKEINTRESOURCE(static_cast<WORD>(id)), RT_STRING);
    if (found == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    // One byte is kept for the NUL: "Hello" with size 4 gives "Hel" and returns 3.
    const std::size_t copied = std::min(EntryOf(found)->size, static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, EntryOf(found)->data, copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}
