/*
 * Gives a COM object one connection point and sends its events through it to the connected sinks.
 * CreateConnectionPoint has to succeed before the point can be found; until then a lookup reports
 * no connection, while firing succeeds with zero sinks. The source keeps its own reference to the
 * point until it is destroyed.
 */
#include "studio/EventSource.h"

namespace studio {

CEventSource::~CEventSource() {
    // Clients that got the point from FindConnectionPoint may still hold it after our Release, so
    // the connections are ended here and not left to the point's destruction.
    if (m_point != nullptr) {
        m_point->DisconnectAll();
        m_point->Release();
    }
}

HRESULT CEventSource::CreateConnectionPoint() {
    const HRESULT result = CComObject<CConnectionPoint>::CreateInstance(&m_point);
    if (FAILED(result)) {
        return result;
    }
    // CreateInstance returns the object with a reference count of zero; this AddRef makes the
    // source an owner, matched by the Release in the destructor.
    m_point->AddRef();
    m_point->Init(this, m_eventsIid);
    return S_OK;
}

HRESULT CEventSource::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points != nullptr) {
        *points = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT CEventSource::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (point == nullptr) {
        return E_POINTER;
    }
    *point = nullptr;
    if (m_point == nullptr || !IsEqualGUID(iid, m_eventsIid)) {
        return CONNECT_E_NOCONNECTION;
    }
    *point = m_point;
    m_point->AddRef();
    return S_OK;
}

HRESULT CEventSource::FireEvent(DISPID id, std::span<const VARIANT> arguments, std::size_t* sinks) {
    if (m_point == nullptr) {
        if (sinks != nullptr) {
            *sinks = 0;
        }
        return S_OK;
    }
    return m_point->Fire(id, arguments, sinks);
}

std::size_t CEventSource::SinkCount() const {
    return m_point == nullptr ? 0 : m_point->ConnectionCount();
}

}  // namespace studio
