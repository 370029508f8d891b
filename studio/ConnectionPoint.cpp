/*
 * Keeps the sinks of one event interface as pairs of a cookie and a referenced IDispatch pointer,
 * and calls them when an event fires. Advise stores a pair and hands out its cookie, Unadvise
 * drops the pair of that cookie, and DisconnectAll drops those left, also on destruction. A sink
 * may call back in, so Fire works on a copy of the list, and a pair leaves the list before its
 * sink is released.
 */
#include "studio/ConnectionPoint.h"

#include <algorithm>

namespace studio {

CConnectionPoint::~CConnectionPoint() {
    DisconnectAll();
}

void CConnectionPoint::Init(IConnectionPointContainer* container, REFIID iid) {
    m_container = container;
    m_iid = iid;
}

HRESULT CConnectionPoint::GetConnectionInterface(IID* iid) {
    if (iid == nullptr) {
        return E_POINTER;
    }
    *iid = m_iid;
    return S_OK;
}

HRESULT CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (container == nullptr) {
        return E_POINTER;
    }
    *container = m_container;
    m_container->AddRef();
    return S_OK;
}

HRESULT CConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (sink == nullptr || cookie == nullptr) {
        return E_POINTER;
    }
    *cookie = 0;
    // Every event interface is a dispatch interface, so the sink is called through
    // IDispatch, as the IDE calls it.
    IDispatch* events = nullptr;
    // The reference this query returns is the one the point keeps until Unadvise or DisconnectAll.
    if (FAILED(sink->QueryInterface(m_iid, reinterpret_cast<void**>(&events))) ||
        events == nullptr) {
        return CONNECT_E_CANNOTCONNECT;
    }
    try {
        // m_nextCookie advances only once the pair is stored. It starts at 1, so the 0 set above
        // stands for no connection.
        m_sinks.emplace_back(m_nextCookie, events);
    } catch (...) {  // memory ran out: nothing may leave a COM method
        events->Release();
        return E_OUTOFMEMORY;
    }
    *cookie = m_nextCookie++;
    return S_OK;
}

HRESULT CConnectionPoint::Unadvise(DWORD cookie) {
    const auto found = std::find_if(m_sinks.begin(), m_sinks.end(),
                                    [cookie](const auto& sink) { return sink.first == cookie; });
    if (found == m_sinks.end()) {
        return CONNECT_E_NOCONNECTION;
    }
    IDispatch* events = found->second;
    m_sinks.erase(found);
    events->Release();
    return S_OK;
}

HRESULT CConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (connections != nullptr) {
        *connections = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT CConnectionPoint::Fire(DISPID id, std::span<const VARIANT> arguments, std::size_t* sinks) {
    // DISPPARAMS carries the last argument first.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A sink may unadvise while it is called; the snapshot keeps each one alive.
    std::vector<IDispatch*> called;
    // Room is made first so that push_back cannot throw after a sink has been referenced.
    called.reserve(m_sinks.size());
    for (const auto& sink : m_sinks) {
        sink.second->AddRef();
        called.push_back(sink.second);
    }
    HRESULT first = S_OK;
    for (IDispatch* events : called) {
        const HRESULT result = events->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                              &params, nullptr, nullptr, nullptr);
        // A success code such as S_FALSE is kept too, and the remaining sinks are still called.
        if (result != S_OK && first == S_OK) {
            first = result;
        }
        events->Release();
    }
    if (sinks != nullptr) {
        *sinks = called.size();
    }
    return first;
}

void CConnectionPoint::DisconnectAll() {
    std::vector<std::pair<DWORD, IDispatch*>> sinks;
    // With the list already empty, a sink that calls Unadvise while being released gets
    // CONNECT_E_NOCONNECTION and is not released twice.
    sinks.swap(m_sinks);
    for (const auto& sink : sinks) {
        sink.second->Release();
    }
}

}  // namespace studio
