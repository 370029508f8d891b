// CComClassFactory: the standard class object, which creates instances of one class with
// the instance creator of its object map entry, and CComClassFactoryCreator, which makes
// it as the module's cached class object.
#pragma once

#include "platform/atl/ComMap.h"
#include "platform/atl/ComObject.h"
#include "platform/atl/Creator.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "platform/com/Com.h"

class CComClassFactory : public IClassFactory, public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CComClassFactory)
    COM_INTERFACE_ENTRY(IClassFactory)
    END_COM_MAP()

    // An `outer` object is refused by the creator (CLASS_E_NOAGGREGATION).
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    // Holds (TRUE) or drops (FALSE) a lock on the module.
    HRESULT LockServer(BOOL lock) override;

    // Set once, by CComClassFactoryCreator, before the factory is handed out.
    void SetCreator(ATL_CREATORFUNC createInstance) { m_pfnCreateInstance = createInstance; }

private:
    ATL_CREATORFUNC m_pfnCreateInstance = nullptr;
};

template <class Factory>
class CComClassFactoryCreator {
public:
    static HRESULT CreateInstance(ATL_CREATORFUNC createInstance, REFIID iid, void** out) {
        CComObjectCached<Factory>* factory = nullptr;
        HRESULT result = AtlConstruct(&factory);
        if (FAILED(result)) {
            return result;
        }
        factory->SetCreator(createInstance);
        return AtlQueryNew(factory, iid, out);
    }
};
