// The connection-point side of a studio object whose events add-ins receive: a container
// with the one connection point of its event interface.
#pragma once

#include <cstddef>
#include <span>

#include "platform/atl/ComObject.h"
#include "platform/com/Com.h"
#include "studio/ConnectionPoint.h"

namespace studio {

class CEventSource : public IConnectionPointContainer {
public:
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    // CONNECT_E_NOCONNECTION for any interface but the source's own.
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // See CConnectionPoint::Fire.
    HRESULT FireEvent(DISPID id, std::span<const VARIANT> arguments, std::size_t* sinks);
    std::size_t SinkCount() const;

protected:
    explicit CEventSource(const IID& events) : m_eventsIid(events) {}
    ~CEventSource();
    CEventSource(const CEventSource&) = delete;
    CEventSource& operator=(const CEventSource&) = delete;

    // From the object's FinalConstruct; E_OUTOFMEMORY when the point cannot be made.
    HRESULT CreateConnectionPoint();

private:
    const IID& m_eventsIid;
    CComObject<CConnectionPoint>* m_point = nullptr;
};

}  // namespace studio
