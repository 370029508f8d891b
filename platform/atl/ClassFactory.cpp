/*
 * Creation goes through the stored function pointer, so SetCreator must run first; server locks go
 * to the shared _Module.
 */
#include "platform/atl/ClassFactory.h"

#include "platform/atl/Module.h"

HRESULT CComClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    return m_pfnCreateInstance(outer, iid, out);
}

HRESULT CComClassFactory::LockServer(BOOL lock) {
    if (lock) {
        _Module.Lock();
    } else {
        _Module.Unlock();
    }
    return S_OK;
}
