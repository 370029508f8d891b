// The connection point of one event interface on one of the studio's event sources (the
// application, the debugger): the sinks that advised it, and the firing of an event on
// each of them through IDispatch::Invoke, as the IDE calls its add-ins' sinks.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "platform/atl/ComMap.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "platform/com/Com.h"

namespace studio {

class CConnectionPoint : public CComObjectRootEx<CComMultiThreadModel>, public IConnectionPoint {
public:
    CConnectionPoint() = default;
    CConnectionPoint(const CConnectionPoint&) = delete;
    CConnectionPoint& operator=(const CConnectionPoint&) = delete;

    BEGIN_COM_MAP(CConnectionPoint)
    COM_INTERFACE_ENTRY(IConnectionPoint)
    END_COM_MAP()

    // `container` owns this point and outlives it; the point holds no reference to it.
    void Init(IConnectionPointContainer* container, REFIID iid);

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    // The sink must answer the event interface; CONNECT_E_CANNOTCONNECT otherwise.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    // CONNECT_E_NOCONNECTION for a cookie that names no connection.
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

    // Calls method `id` of every sink with `arguments` (in the order of the method's
    // parameters). The first result of a sink that is not S_OK, or S_OK; `sinks` tells
    // how many were called.
    HRESULT Fire(DISPID id, std::span<const VARIANT> arguments, std::size_t* sinks);
    std::size_t ConnectionCount() const { return m_sinks.size(); }
    // Drops every connection, for an IDE that goes away before its add-ins let go.
    void DisconnectAll();

protected:
    ~CConnectionPoint();

private:
    IConnectionPointContainer* m_container = nullptr;
    IID m_iid{};
    DWORD m_nextCookie = 1;
    std::vector<std::pair<DWORD, IDispatch*>> m_sinks;
};

}  // namespace studio
