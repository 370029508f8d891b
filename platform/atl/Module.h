// CComModule: the module object of a COM server, one global instance named _Module. It
// holds the object map, the module's instance handle and its lock count (every living
// object of the module holds one lock), creates the class objects on request, and
// registers and unregisters the classes of the map.
#pragma once

#include "platform/atl/CriticalSection.h"
#include "platform/atl/ObjectMap.h"
#include "platform/com/Com.h"
#include "platform/kernel/Types.h"

// Threading models a class registers under InprocServer32.
inline constexpr DWORD THREADFLAGS_APARTMENT = 0x1;
inline constexpr DWORD THREADFLAGS_BOTH = 0x2;

// Called when the module terminates, with the data it was added with.
using ATL_TERMFUNC = void (*)(void* data);

class CComModule {
public:
    CComModule() = default;
    ~CComModule() = default;
    CComModule(const CComModule&) = delete;
    CComModule& operator=(const CComModule&) = delete;

    // `objectMap` ends with END_OBJECT_MAP; every entry's start-up hook is called.
    // `libid` names the module's type library for those who ask; registration loads the
    // library from the module's file.
    HRESULT Init(ATL_OBJMAP_ENTRY* objectMap, HINSTANCE instance, const GUID* libid = nullptr);
    // Releases the cached class objects, calls the start-up hooks with false, and runs
    // the functions added with AddTermFunc, the last added first.
    void Term();

    // Each returns the new count.
    LONG Lock();
    LONG Unlock();
    LONG GetLockCount() const;

    // The class object of `clsid` queried for `iid`; made once, under the class-object
    // lock. E_POINTER for a null `out`; CLASS_E_CLASSNOTAVAILABLE, with `*out` null, for
    // a class the map does not hold.
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out);

    // Registration, ModuleRegistration.cpp. Every class of the map without an object
    // description, then (when asked) the type library of the module's file; the first
    // failure stops it.
    HRESULT RegisterServer(BOOL registerTypeLib);
    // Removes the entries of every class of the map; the type library stays registered.
    HRESULT UnregisterServer();
    // Registers the type library the module's file holds (or the .tlb file beside it),
    // with the module's directory as help directory.
    HRESULT RegisterTypeLib();
    // Writes (or removes) a class's entries under HKEY_CLASSES_ROOT: its ProgID and
    // version-independent ProgID keys, and CLSID\{clsid} with its description (string
    // `descriptionId` of the module's resources), ProgIDs, InprocServer32 (the module's
    // path) and threading model. A registry error is returned wrapped in an HRESULT;
    // removing always gives S_OK.
    HRESULT UpdateRegistryClass(REFCLSID clsid, LPCSTR progId, LPCSTR versionIndependentProgId,
                                UINT descriptionId, DWORD threadingFlags, BOOL doRegister);

    // E_OUTOFMEMORY when the function cannot be kept.
    HRESULT AddTermFunc(ATL_TERMFUNC function, void* data);

    HINSTANCE GetModuleInstance() const { return m_hInst; }

    HINSTANCE m_hInst = nullptr;
    const GUID* m_plibid = nullptr;
    ATL_OBJMAP_ENTRY* m_pObjMap = nullptr;
    // Guards the making of class objects.
    CComAutoCriticalSection m_csObjMap;
    // Guards the loading of the type information that IDispatchImpl answers from.
    CComAutoCriticalSection m_csTypeInfoHolder;

private:
    struct TermFunc {
        ATL_TERMFUNC function;
        void* data;
        TermFunc* next;
    };
    void RunTermFuncs();

    LONG m_nLockCnt = 0;
    CComAutoCriticalSection m_csTermFuncs;
    TermFunc* m_pTermFuncs = nullptr;
};

// The module object of the module being built: each module that uses these templates
// defines it once (the platform's name, which the templates refer to).
extern CComModule _Module;  // NOLINT(bugprone-reserved-identifier)
