// Small COM classes on the ATL machinery for the tests: two plain interfaces, two dual
// ones that both lead to IDispatch, and an object that says when it is made and freed.
#pragma once

#include "platform/atl/CoClass.h"
#include "platform/atl/ComMap.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "platform/com/Com.h"

namespace atl_test {

inline constexpr IID IID_IFoo = {
    0x2f1b6a10, 0x1c2d, 0x4e3f, {0x90, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x01}};
inline constexpr IID IID_IBar = {
    0x2f1b6a10, 0x1c2d, 0x4e3f, {0x90, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x02}};
inline constexpr IID IID_IFooDual = {
    0x2f1b6a10, 0x1c2d, 0x4e3f, {0x90, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x03}};
inline constexpr IID IID_IBarDual = {
    0x2f1b6a10, 0x1c2d, 0x4e3f, {0x90, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x04}};
inline constexpr CLSID CLSID_Thing = {
    0x2f1b6a10, 0x1c2d, 0x4e3f, {0x90, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x10}};
inline constexpr CLSID CLSID_Other = {
    0x2f1b6a10, 0x1c2d, 0x4e3f, {0x90, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x11}};

struct IFoo : IUnknown {
    virtual int Foo() = 0;

protected:
    ~IFoo() = default;
};

struct IBar : IUnknown {
    virtual int Bar() = 0;

protected:
    ~IBar() = default;
};

struct IFooDual : IDispatch {
protected:
    ~IFooDual() = default;
};

struct IBarDual : IDispatch {
protected:
    ~IBarDual() = default;
};

// What the objects of a test did; reset by each test.
struct CEvents {
    int constructed = 0;
    int finalConstructs = 0;
    int finalReleases = 0;
    int destroyed = 0;
    HRESULT finalConstructResult = S_OK;
    int starts = 0;
    int stops = 0;
};
inline CEvents g_events;

// Two plain interfaces; a creatable class of the test object map.
class CThing : public IFoo,
               public IBar,
               public CComObjectRootEx<CComMultiThreadModel>,
               public CComCoClass<CThing, &CLSID_Thing> {
public:
    CThing() { ++g_events.constructed; }
    ~CThing() { ++g_events.destroyed; }
    CThing(const CThing&) = delete;
    CThing& operator=(const CThing&) = delete;

    BEGIN_COM_MAP(CThing)
    COM_INTERFACE_ENTRY(IFoo)
    COM_INTERFACE_ENTRY(IBar)
    END_COM_MAP()

    static HRESULT UpdateRegistry(BOOL /*doRegister*/) { return S_OK; }
    static void ObjectMain(bool starting) { ++(starting ? g_events.starts : g_events.stops); }

    HRESULT FinalConstruct() {
        ++g_events.finalConstructs;
        return g_events.finalConstructResult;
    }
    void FinalRelease() { ++g_events.finalReleases; }

    int Foo() override { return 1; }
    int Bar() override { return 2; }
    LONG Count() const { return m_dwRef; }
};

// Two dual interfaces: IDispatch is reached along IBarDual's branch.
class CDualThing : public IFooDual, public IBarDual, public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CDualThing)
    COM_INTERFACE_ENTRY(IFooDual)
    COM_INTERFACE_ENTRY(IBarDual)
    COM_INTERFACE_ENTRY2(IDispatch, IBarDual)
    END_COM_MAP()

    HRESULT GetTypeInfoCount(UINT* /*count*/) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT /*index*/, LCID /*locale*/, ITypeInfo** /*info*/) override {
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID /*iid*/, LPOLESTR* /*names*/, UINT /*count*/, LCID /*locale*/,
                          DISPID* /*ids*/) override {
        return E_NOTIMPL;
    }
    HRESULT Invoke(DISPID /*id*/, REFIID /*iid*/, LCID /*locale*/, WORD /*flags*/,
                   DISPPARAMS* /*params*/, VARIANT* /*result*/, EXCEPINFO* /*exception*/,
                   UINT* /*argumentError*/) override {
        return E_NOTIMPL;
    }
};

}  // namespace atl_test
