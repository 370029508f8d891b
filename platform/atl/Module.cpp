/*
 * Runs a COM module's life from its object map: Init stores the map and calls the classes' hooks,
 * GetClassObject fills an entry's pCF on the first request, and Term empties the entries again.
 * The lock count is changed by atomic operations, apart from the critical sections. Cleanup
 * functions wait in a linked list that Term drains last, after the cached class objects are
 * released.
 */
#include "platform/atl/Module.h"

#include <new>

#include "platform/kernel/Interlocked.h"

HRESULT CComModule::Init(ATL_OBJMAP_ENTRY* objectMap, HINSTANCE instance, const GUID* libid) {
    m_pObjMap = objectMap;
    m_hInst = instance;
    m_plibid = libid;
    for (ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry->pclsid != nullptr; ++entry) {
        entry->pfnObjectMain(true);
    }
    return S_OK;
}

void CComModule::Term() {
    if (m_pObjMap != nullptr) {
        for (ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry->pclsid != nullptr; ++entry) {
            // The exchange empties the slot before Release, so the entry no longer holds the
            // pointer if the class object is destroyed.
            if (IUnknown* classObject = entry->pCF.exchange(nullptr)) {
                classObject->Release();
            }
            entry->pfnObjectMain(false);
        }
    }
    RunTermFuncs();
}

LONG CComModule::Lock() {
    return InterlockedIncrement(&m_nLockCnt);
}

LONG CComModule::Unlock() {
    return InterlockedDecrement(&m_nLockCnt);
}

LONG CComModule::GetLockCount() const {
    return __atomic_load_n(&m_nLockCnt, __ATOMIC_SEQ_CST);
}

HRESULT CComModule::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (m_pObjMap == nullptr) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    for (ATL_OBJMAP_ENTRY* entry = m_pObjMap; entry->pclsid != nullptr; ++entry) {
        if (!IsEqualGUID(clsid, *entry->pclsid)) {
            continue;
        }
        // Tested before the lock, so that later requests do not wait on it, and again
        // inside, so that two first requests make one class object.
        if (entry->pCF.load() == nullptr) {
            CComCritSecLock<CComAutoCriticalSection> guard(m_csObjMap);
            if (entry->pCF.load() == nullptr) {
                void* made = nullptr;
                HRESULT result =
                    entry->pfnGetClassObject(entry->pfnCreateInstance, IID_IUnknown, &made);
                // A failed creation leaves pCF null, so the next request tries again.
                if (FAILED(result)) {
                    return result;
                }
                // The reference that came with the new class object passes to the entry without
                // another AddRef; Term gives it back.
                entry->pCF.store(static_cast<IUnknown*>(made));
            }
        }
        return entry->pCF.load()->QueryInterface(iid, out);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CComModule::AddTermFunc(ATL_TERMFUNC function, void* data) {
    auto* added = new (std::nothrow) TermFunc{function, data, nullptr};
    if (added == nullptr) {
        return E_OUTOFMEMORY;
    }
    CComCritSecLock<CComAutoCriticalSection> guard(m_csTermFuncs);
    added->next = m_pTermFuncs;
    m_pTermFuncs = added;
    return S_OK;
}

void CComModule::RunTermFuncs() {
    TermFunc* functions = nullptr;
    {
        // The list is detached under the lock and run outside it, so the callbacks do not hold up
        // other callers of AddTermFunc.
        CComCritSecLock<CComAutoCriticalSection> guard(m_csTermFuncs);
        functions = m_pTermFuncs;
        m_pTermFuncs = nullptr;
    }
    while (functions != nullptr) {
        // Read first, because the node is deleted before the loop moves on.
        TermFunc* next = functions->next;
        functions->function(functions->data);
        delete functions;
        functions = next;
    }
}
