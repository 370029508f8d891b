// CComCoClass: what an object map entry needs of a creatable class: its CLSID, its class
// object and instance creators, no description, no component categories, and an empty
// start-up hook. DECLARE_REGISTRY, inside the class, gives its registration.
#pragma once

#include "platform/atl/ClassFactory.h"
#include "platform/atl/ComObject.h"
#include "platform/atl/Creator.h"
#include "platform/atl/Module.h"
#include "platform/atl/ObjectMap.h"
#include "platform/com/Com.h"

template <class T, const CLSID* pclsid>
class CComCoClass {
public:
    using ClassFactoryCreatorClass = CComClassFactoryCreator<CComClassFactory>;
    using CreatorClass = CComCreator<CComObject<T>>;

    static const CLSID& GetObjectCLSID() { return *pclsid; }
    static LPCSTR GetObjectDescription() { return nullptr; }
    static const ATL_CATMAP_ENTRY* GetCategoryMap() { return nullptr; }
    static void ObjectMain(bool /*starting*/) {}
};

// The class's entries: ProgID `progId`, version-independent ProgID `versionIndependent`,
// description string `descriptionId`, threading model `flags` (THREADFLAGS_*).
#define DECLARE_REGISTRY(x, progId, versionIndependent, descriptionId, flags)            \
    static HRESULT UpdateRegistry(BOOL doRegister) {                                     \
        return _Module.UpdateRegistryClass(GetObjectCLSID(), progId, versionIndependent, \
                                           descriptionId, flags, doRegister);            \
    }
