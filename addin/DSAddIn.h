// CDSAddIn: the add-in object that the IDE creates through the module's class object and
// connects through IDSAddIn. It cannot be aggregated, and answers IUnknown and IDSAddIn
// only.
#pragma once

#include "addin/Commands.h"
#include "addin/Guids.h"
#include "addin/Resource.h"
#include "platform/atl/CoClass.h"
#include "platform/atl/ComMap.h"
#include "platform/atl/Module.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "platform/com/Com.h"
#include "platform/ide/IDSAddIn.h"

class CDSAddIn : public IDSAddIn,
                 public CComObjectRootEx<CComMultiThreadModel>,
                 public CComCoClass<CDSAddIn, &CLSID_DSAddIn> {
public:
    CDSAddIn() = default;

    DECLARE_REGISTRY(CDSAddIn, "Quillmoss.DSAddIn.1", "QUILLMOSS Developer Studio Add-in",
                     IDS_QUILLMOSS_LONGNAME, THREADFLAGS_BOTH)

    BEGIN_COM_MAP(CDSAddIn)
    COM_INTERFACE_ENTRY(IDSAddIn)
    END_COM_MAP()

    HRESULT OnConnection(IApplication* application, VARIANT_BOOL firstTime, LONG cookie,
                         VARIANT_BOOL* accepted) override;
    HRESULT OnDisconnection(VARIANT_BOOL lastTime) override;

private:
    // Takes the command object down: its sinks disconnected, its reference released.
    void ReleaseCommandObject();

    // Made on connection, one reference; null before it and after the disconnection.
    CComObject<CCommands>* m_commandObject = nullptr;
    // The IDE's cookie of this connection, passed back with every registration call.
    LONG m_addInCookie = 0;
};
