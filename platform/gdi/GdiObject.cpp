/*
 * Records the address of each object in one table on construction and drops it on destruction, so
 * a handle can be checked there before it is followed. The live count beside the table covers
 * objects that are not stock and whatever CountDeviceContext adds or subtracts.
 */
#include "platform/gdi/GdiObject.h"

#include <unordered_set>

namespace platform {
namespace {

struct CObjectTable {
    std::unordered_set<const CGdiObject*> m_objects;  // stock ones included
    int m_live = 0;                                   // not stock, device contexts included
};

CObjectTable& Table() {
    static CObjectTable table;
    return table;
}

}  // namespace

CGdiObject::CGdiObject(DWORD type, bool stock) : m_type(type), m_stock(stock) {
    Table().m_objects.insert(this);
    if (!stock) {
        ++Table().m_live;
    }
}

CGdiObject::~CGdiObject() {
    Table().m_objects.erase(this);
    if (!m_stock) {
        --Table().m_live;
    }
}

CGdiObject* ObjectFromHandle(HGDIOBJ handle, DWORD type) {
    auto* object = static_cast<CGdiObject*>(handle);
    // The cast above only yields an address to look up; nothing is read through it until the table
    // has confirmed it, so a deleted object's handle gives null here.
    if (handle == nullptr || Table().m_objects.count(object) == 0) {
        return nullptr;
    }
    return type == 0 || object->Type() == type ? object : nullptr;
}

CBrushObject::CBrushObject(const LOGBRUSH& brush, bool stock)
    : CGdiObject(OBJ_BRUSH, stock), m_brush(brush) {}

CPenObject::CPenObject(const LOGPEN& pen, bool stock) : CGdiObject(OBJ_PEN, stock), m_pen(pen) {}

CBitmapObject::CBitmapObject(cairo_surface_t* surface, bool stock)
    : CGdiObject(OBJ_BITMAP, stock), m_surface(surface) {}

CBitmapObject::~CBitmapObject() {
    cairo_surface_destroy(m_surface);
}

void CountDeviceContext(int change) {
    Table().m_live += change;
}

int LiveGdiObjects() {
    return Table().m_live;
}

}  // namespace platform
