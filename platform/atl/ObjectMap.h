// The object map: one entry per creatable class of a module, written between
// BEGIN_OBJECT_MAP and END_OBJECT_MAP; CComModule (Module.h) creates the class objects and
// registers the classes from it. A class in the map derives from CComCoClass (CoClass.h)
// and declares its registration (DECLARE_REGISTRY).
#pragma once

#include <atomic>

#include "platform/atl/Creator.h"
#include "platform/com/Com.h"
#include "platform/kernel/Types.h"

// Makes a class object that creates instances with `createInstance`.
using ATL_CLASSOBJECTFUNC = HRESULT (*)(ATL_CREATORFUNC createInstance, REFIID iid, void** out);

// The component categories a class implements or requires; none of our classes has any,
// and registration refuses a class that has.
struct ATL_CATMAP_ENTRY;

struct ATL_OBJMAP_ENTRY {
    const CLSID* pclsid;  // null in the end marker
    HRESULT (*pfnUpdateRegistry)(BOOL doRegister);
    ATL_CLASSOBJECTFUNC pfnGetClassObject;
    ATL_CREATORFUNC pfnCreateInstance;
    // A class with a description is left out of the module's registration.
    LPCSTR (*pfnGetObjectDescription)();
    const ATL_CATMAP_ENTRY* (*pfnGetCategoryMap)();
    // The class object, made on the first request and kept until the module terminates.
    std::atomic<IUnknown*> pCF;
    // The class's start-up hook: called with true when the module is initialised and with
    // false when it terminates.
    void (*pfnObjectMain)(bool starting);
};

// clang-format off
#define BEGIN_OBJECT_MAP(x) static ATL_OBJMAP_ENTRY x[] = {
#define OBJECT_ENTRY(clsid, x)                                                            \
    {&(clsid), &x::UpdateRegistry, &x::ClassFactoryCreatorClass::CreateInstance,          \
     &x::CreatorClass::CreateInstance, &x::GetObjectDescription, &x::GetCategoryMap,      \
     {nullptr}, &x::ObjectMain},
#define END_OBJECT_MAP()                                                                  \
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {nullptr}, nullptr}};
// clang-format on
