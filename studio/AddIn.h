// An add-in as the IDE loads it: found through the registry (ProgID, CLSID,
// InprocServer32), its module loaded, its object made through the module's class object
// and connected; and taken down again: disconnected, released, and its module closed
// once it says it can be.
#pragma once

#include <string>

#include "platform/ide/IDSAddIn.h"
#include "platform/kernel/Types.h"
#include "studio/Application.h"

namespace studio {

class CAddIn {
public:
    CAddIn() = default;
    ~CAddIn();
    CAddIn(const CAddIn&) = delete;
    CAddIn& operator=(const CAddIn&) = delete;

    // Loads the add-in registered as `progId` and connects it to `application` with
    // `cookie`. Why it is not loaded, in one line, or empty: not registered, a missing
    // library or one that is no add-in module, no class object, refused connection. A
    // refused add-in is taken down again at once.
    std::string Load(const std::string& progId, CApplication* application, LONG cookie);

    // Disconnects the add-in, releases it and what the IDE held of it, and closes its
    // module when DllCanUnloadNow allows. What went wrong, or empty; the add-in is
    // unloaded either way (a module that cannot be closed is left loaded).
    std::string Unload(bool lastTime);

    bool IsLoaded() const { return m_addIn != nullptr; }
    const std::string& ProgId() const { return m_progId; }
    const std::string& ModulePath() const { return m_path; }
    // Whether the last connection was told firstTime.
    bool WasFirstTime() const { return m_firstTime; }

private:
    // Releases the object and closes the module; what went wrong, or empty.
    std::string Release();

    std::string m_progId;
    std::string m_path;
    CApplication* m_application = nullptr;
    LONG m_cookie = 0;
    bool m_firstTime = false;
    HMODULE m_module = nullptr;
    IDSAddIn* m_addIn = nullptr;
};

}  // namespace studio
