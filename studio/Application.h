// The studio's application object: what an add-in sees of the IDE. It answers the
// operations the add-in calls (modeless windows, the active document, the debugger, the
// add-in's registration of its commands and buttons), fires the application events on
// the sinks that advised it, and keeps a log of the calls an add-in made, for the
// people and tests that watch it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/atl/ComMap.h"
#include "platform/atl/ComObject.h"
#include "platform/atl/DispatchImpl.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "platform/ide/Application.h"
#include "platform/ide/ApplicationEvents.h"
#include "studio/Debugger.h"
#include "studio/EventSource.h"
#include "studio/HostLibraries.h"

namespace studio {

// A command as AddCommand registered it.
struct CommandRecord {
    std::string name;  // the first field of the command string
    std::string buttonText;
    std::string statusText;
    std::string tooltip;
    std::string method;
    LONG bitmapOffset = 0;
    LONG cookie = 0;
};

struct ButtonRecord {
    std::string command;
    LONG buttonType = 0;
    LONG cookie = 0;
};

// What SetAddInInfo told, per add-in cookie.
struct AddInInfo {
    LONG instance = 0;
    IDispatch* commands = nullptr;  // one reference, the IDE's
    LONG bitmapMedium = 0;
    LONG bitmapLarge = 0;
    LONG cookie = 0;
};

// Faults the IDE can be told to show, so that an add-in's handling of them can be seen.
struct HostFaults {
    // The application does not answer IApplication.
    bool refuseApplicationQuery = false;
    // AddCommand adds nothing and gives the flag false.
    bool refuseCommands = false;
    // EnableModeless fails with E_FAIL (and words in the thread's error information).
    bool failEnableModeless = false;
};

class CApplication : public CComObjectRootEx<CComMultiThreadModel>,
                     public IDispatchImpl<IApplication, &IID_IApplication, &LIBID_DevShl>,
                     public CEventSource {
public:
    CApplication() : CEventSource(IID_IApplicationEvents) {}

    BEGIN_COM_MAP(CApplication)
    COM_INTERFACE_ENTRY(IApplication)
    COM_INTERFACE_ENTRY(IDispatch)
    COM_INTERFACE_ENTRY(IConnectionPointContainer)
    END_COM_MAP()

    HRESULT FinalConstruct() { return CreateConnectionPoint(); }
    void FinalRelease();

    HRESULT EnableModeless(VARIANT_BOOL enable) override;
    HRESULT get_ActiveDocument(IDispatch** document) override;
    HRESULT get_Debugger(IDispatch** debugger) override;
    HRESULT SetAddInInfo(LONG instance, IDispatch* commands, LONG bitmapMedium, LONG bitmapLarge,
                         LONG cookie) override;
    HRESULT AddCommand(BSTR commandString, BSTR methodName, LONG bitmapOffset, LONG cookie,
                       VARIANT_BOOL* added) override;
    HRESULT AddCommandBarButton(LONG buttonType, BSTR commandName, LONG cookie) override;

    // Makes `document` (one reference taken; null: none) the active document.
    void SetActiveDocument(IDispatch* document);
    // The active document for the IDE's own use: no reference for the caller, no call
    // logged.
    IDispatch* ActiveDocument() const { return m_activeDocument; }
    // Gives the IDE a debugger, or takes it away.
    HRESULT SetDebugger(bool present);
    CDebugger* Debugger() const { return m_debugger; }

    // Runs the command `name` as a click on its button does: the method that AddCommand
    // named, called by name through IDispatch on the object that SetAddInInfo gave. The
    // method's result, or why it could not be called (in `problem`).
    HRESULT RunCommand(const std::string& name, std::string* problem);

    // Puts back a button that the add-in with `cookie` placed at an earlier load, when it
    // has added the command again and the button is not there yet.
    void RestoreButton(const std::string& command, LONG cookie);

    // Forgets what the add-in with `cookie` registered and releases its commands object.
    void ForgetAddIn(LONG cookie);

    const std::vector<CommandRecord>& Commands() const { return m_commands; }
    const std::vector<ButtonRecord>& Buttons() const { return m_buttons; }
    const std::vector<AddInInfo>& AddIns() const { return m_addIns; }
    bool ModelessEnabled() const { return m_modelessEnabled; }

    // Every call an add-in made, one line each ("EnableModeless false",
    // "AddCommand QuillmossCommand"), oldest first.
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    HostFaults m_faults;

protected:
    ~CApplication() = default;

private:
    void Log(std::string call);
    AddInInfo* FindAddIn(LONG cookie);

    IDispatch* m_activeDocument = nullptr;
    CComObject<CDebugger>* m_debugger = nullptr;
    bool m_modelessEnabled = true;
    std::vector<CommandRecord> m_commands;
    std::vector<ButtonRecord> m_buttons;
    std::vector<AddInInfo> m_addIns;
    std::vector<std::string> m_calls;
};

// The application as the studio makes it (CComObject<CStudioApplication>): its query
// refuses IApplication when the faults say so.
class CStudioApplication : public CApplication {
public:
    HRESULT InternalQueryInterface(REFIID iid, void** out);

protected:
    ~CStudioApplication() = default;
};

}  // namespace studio
