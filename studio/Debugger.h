// The IDE's debugger object: the source of the debugger events. The add-in reaches it
// through the application's Debugger property and calls nothing on it but the connection
// points.
#pragma once

#include "platform/atl/ComMap.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "platform/ide/DebuggerEvents.h"
#include "studio/EventSource.h"
#include "studio/MemberlessDispatch.h"

namespace studio {

class CDebugger : public CComObjectRootEx<CComMultiThreadModel>,
                  public CMemberlessDispatch,
                  public CEventSource {
public:
    CDebugger() : CEventSource(IID_IDebuggerEvents) {}

    BEGIN_COM_MAP(CDebugger)
    COM_INTERFACE_ENTRY(IDispatch)
    COM_INTERFACE_ENTRY(IConnectionPointContainer)
    END_COM_MAP()

    HRESULT FinalConstruct() { return CreateConnectionPoint(); }

protected:
    ~CDebugger() = default;
};

}  // namespace studio
