// The command object and its two event sinks. The add-in object creates the command
// object on connection and hands it to the IDE, which calls QuillmossCommandMethod on it
// by name through IDispatch. The command object holds the IDE's application reference
// and owns the sinks, which connect to the application's and the debugger's events and
// do nothing else.
//
// The analysis run that the command method starts (RunAnalysis) lives in host/Commands:
// it needs neither the IDE nor a window, and the quillmoss command runs it too.
#pragma once

#include "addin/HostCall.h"
#include "addin/ICommands.h"
#include "platform/atl/ComMap.h"
#include "platform/atl/ComObject.h"
#include "platform/atl/ComPtr.h"
#include "platform/atl/DispatchImpl.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "platform/com/Com.h"
#include "platform/ide/Application.h"
#include "platform/ide/ApplicationEvents.h"
#include "platform/ide/DebuggerEvents.h"
#include "platform/ide/Libraries.h"
#include "platform/ide/TextDocument.h"
#include "platform/mfc/ModuleState.h"

class CCommands;

// What both sinks share: their connection to an event source's connection point for the
// event interface `*piid`, and the back pointer to the command object. `TSink` is the
// sink class, whose COM map gives the IUnknown that is advised. IDispatch is answered
// from the IDE's library `*plibid` that declares the event interface: the add-in's own
// library only imports it, and a library gives the type information of its own types.
template <class TSink, class TEvents, const IID* piid, const GUID* plibid>
class CEventsSink : public CComObjectRootEx<CComMultiThreadModel>,
                    public IDispatchImpl<TEvents, piid, plibid, 1, 0> {
public:
    CEventsSink() = default;

    // Connects the sink to `source`; a failure is reported in debug builds and otherwise
    // ignored.
    void Advise(IUnknown* source) {
        IConnectionPoint* point = FindConnectionPoint(source);
        [[maybe_unused]] const bool advised =
            point != nullptr &&
            SUCCEEDED(point->Advise(static_cast<TSink*>(this)->GetUnknown(), &m_connectionCookie));
        if (point != nullptr) {
            point->Release();
        }
        ADDIN_ASSERT(advised);
    }

    // Disconnects the sink from `source` with the cookie Advise kept; failures are
    // ignored.
    void Unadvise(IUnknown* source) {
        if (IConnectionPoint* point = FindConnectionPoint(source); point != nullptr) {
            point->Unadvise(m_connectionCookie);
            point->Release();
        }
    }

    // Holds no reference; no handler uses it.
    CCommands* m_owner = nullptr;
    DWORD m_connectionCookie = 0;

protected:
    ~CEventsSink() = default;

private:
    static IConnectionPoint* FindConnectionPoint(IUnknown* source) {
        if (source == nullptr) {
            return nullptr;
        }
        IConnectionPointContainer* container = nullptr;
        if (FAILED(source->QueryInterface(IID_IConnectionPointContainer,
                                          reinterpret_cast<void**>(&container))) ||
            container == nullptr) {
            return nullptr;
        }
        IConnectionPoint* point = nullptr;
        if (FAILED(container->FindConnectionPoint(*piid, &point))) {
            point = nullptr;
        }
        container->Release();
        return point;
    }
};

// The application's events: every handler switches to the add-in's module state and
// returns S_OK, touching nothing, its argument included.
class CApplicationEventsSink : public CEventsSink<CApplicationEventsSink, IApplicationEvents,
                                                  &IID_IApplicationEvents, &LIBID_DevShl> {
public:
    BEGIN_COM_MAP(CApplicationEventsSink)
    COM_INTERFACE_ENTRY(IApplicationEvents)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT BeforeBuildStart() override;
    HRESULT BuildFinish(LONG errors, LONG warnings) override;
    HRESULT BeforeApplicationShutDown() override;
    HRESULT DocumentOpen(IDispatch* document) override;
    HRESULT BeforeDocumentClose(IDispatch* document) override;
    HRESULT DocumentSave(IDispatch* document) override;
    HRESULT NewDocument(IDispatch* document) override;
    HRESULT WindowActivate(IDispatch* window) override;
    HRESULT WindowDeactivate(IDispatch* window) override;
    HRESULT WorkspaceOpen() override;
    HRESULT WorkspaceClose() override;
    HRESULT NewWorkspace() override;

protected:
    ~CApplicationEventsSink() = default;
};

// The debugger's event, handled as the application's are.
class CDebuggerEventsSink : public CEventsSink<CDebuggerEventsSink, IDebuggerEvents,
                                               &IID_IDebuggerEvents, &LIBID_DevDbg> {
public:
    BEGIN_COM_MAP(CDebuggerEventsSink)
    COM_INTERFACE_ENTRY(IDebuggerEvents)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT BreakpointHit(IDispatch* breakpoint) override;

protected:
    ~CDebuggerEventsSink() = default;
};

// The command object, made as CComObject<CCommands> by the add-in object; not a
// creatable class.
class CCommands : public CComObjectRootEx<CComMultiThreadModel>,
                  public IDispatchImpl<ICommands, &IID_ICommands, &LIBID_Quillmoss, 1, 0> {
public:
    CCommands() = default;
    CCommands(const CCommands&) = delete;
    CCommands& operator=(const CCommands&) = delete;

    BEGIN_COM_MAP(CCommands)
    COM_INTERFACE_ENTRY(ICommands)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // Takes over the caller's reference to `application` and connects the sinks: the
    // application's always, the debugger's when the application has a debugger. Called
    // once, right after creation. FALSE when a sink could not be made (memory ran out);
    // what was made is connected and DetachEvents takes it down.
    BOOL AttachApplication(IApplication* application);
    // Disconnects and releases both sinks. Called once, before the last release.
    void DetachEvents();

    HRESULT QuillmossCommandMethod() override;

protected:
    // Releases the application reference.
    ~CCommands();

private:
    // Everything between the two EnableModeless calls; `textDocument` receives the
    // active document's text-document side, which the caller holds to the end.
    void RunCommand(CComQIPtr<ITextDocument, &IID_ITextDocument>& textDocument);

    IApplication* m_application = nullptr;
    CComObject<CApplicationEventsSink>* m_applicationSink = nullptr;
    CComObject<CDebuggerEventsSink>* m_debuggerSink = nullptr;
};
