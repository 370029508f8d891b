/*
 * Keeps the device contexts: what is selected into them, their colours, modes, origin and clip,
 * and the Cairo surface they draw on. A context is either a memory one, which draws on its
 * selected bitmap, or a surface one made by CreateSurfaceDC, and the two are deleted by different
 * functions. Live contexts are listed in one set, and the handle-taking functions look a handle up
 * there before they use it. Selection counts on the GDI objects go up when a context takes an
 * object and down when it lets go. Drawing code asks BeginDrawing for a Cairo context that already
 * has clip and origin applied.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <unordered_set>

#include "platform/gdi/Font.h"
#include "platform/gdi/SurfaceDC.h"

namespace platform {
namespace {

// The contexts that exist now: SelectDefaults adds one, the destructor takes it out.
std::unordered_set<const CDeviceContext*>& Contexts() {
    static std::unordered_set<const CDeviceContext*> contexts;
    return contexts;
}

RECT Intersect(RECT a, RECT b) {
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    // Areas that do not meet give an empty rectangle, not an inverted one: 0 to 10 with 20 to 30
    // first gives 20 to 10, then 20 to 20. Widths taken from a clip are therefore not negative.
    if (result.right < result.left) {
        result.right = result.left;
    }
    if (result.bottom < result.top) {
        result.bottom = result.top;
    }
    return result;
}

RECT BitmapBounds(const CBitmapObject& bitmap) {
    return RECT{0, 0, bitmap.Width(), bitmap.Height()};
}

}  // namespace

// A memory context borrows the bitmap's surface without a reference of its own. `m_selectedIn` is
// not set here, so a bitmap that is not a stock one must come in through Select.
CDeviceContext::CDeviceContext(CBitmapObject* bitmap)
    : m_surface(bitmap->m_surface),
      m_origin{0, 0},
      m_clip(BitmapBounds(*bitmap)),
      m_bitmap(bitmap) {
    ++bitmap->m_selections;
    SelectDefaults();
}

// A surface context holds its own Cairo reference, so the caller may drop its own. For an image
// surface the clip is cut to the pixels that exist; for other kinds the caller's clip is taken as
// it is.
CDeviceContext::CDeviceContext(cairo_surface_t* surface, POINT origin, RECT clip)
    : m_surface(cairo_surface_reference(surface)), m_origin(origin), m_clip(clip) {
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        m_clip = Intersect(clip, RECT{0, 0, cairo_image_surface_get_width(surface),
                                      cairo_image_surface_get_height(surface)});
    }
    SelectDefaults();
}

// Shared end of both constructors. The counts raised here are the ones that Select and the
// destructor lower again.
void CDeviceContext::SelectDefaults() {
    m_brush = ObjectAs<CBrushObject>(GetStockObject(WHITE_BRUSH), OBJ_BRUSH);
    m_pen = ObjectAs<CPenObject>(GetStockObject(BLACK_PEN), OBJ_PEN);
    m_font = ObjectAs<CFontObject>(GetStockObject(SYSTEM_FONT), OBJ_FONT);
    ++m_brush->m_selections;
    ++m_pen->m_selections;
    ++m_font->m_selections;
    Contexts().insert(this);
    CountDeviceContext(1);
}

CDeviceContext::~CDeviceContext() {
    Deselect(m_brush);
    Deselect(m_pen);
    Deselect(m_font);
    // Mirrors the constructors: a bitmap's surface was borrowed and is just deselected, any other
    // was referenced and is given back.
    if (m_bitmap != nullptr) {
        Deselect(m_bitmap);
    } else {
        cairo_surface_destroy(m_surface);
    }
    Contexts().erase(this);
    CountDeviceContext(-1);
}

// Compares with `m_bitmap`, so it has to run while the outgoing bitmap is still the selected one.
// Clearing `m_selectedIn` lets another context take the bitmap.
void CDeviceContext::Deselect(CGdiObject* object) {
    --object->m_selections;
    if (object == m_bitmap && !m_bitmap->IsStock()) {
        m_bitmap->m_selectedIn = nullptr;
    }
}

// Returns the object that was selected before, or null when the selection is refused and nothing
// has changed.
CGdiObject* CDeviceContext::Select(CGdiObject* object) {
    CGdiObject* previous = nullptr;
    switch (object->Type()) {
        case OBJ_BRUSH:
            previous = m_brush;
            m_brush = static_cast<CBrushObject*>(object);
            break;
        case OBJ_PEN:
            previous = m_pen;
            m_pen = static_cast<CPenObject*>(object);
            break;
        case OBJ_FONT:
            previous = m_font;
            m_font = static_cast<CFontObject*>(object);
            break;
        case OBJ_BITMAP: {
            // Only memory device contexts hold bitmaps, and a bitmap is in one at a time (the
            // stock 1 x 1 bitmap in any number).
            auto* bitmap = static_cast<CBitmapObject*>(object);
            if (!IsMemory() || (bitmap->m_selectedIn != nullptr && bitmap->m_selectedIn != this)) {
                return nullptr;
            }
            previous = m_bitmap;
            // The old bitmap is let go before the new one is entered. When both are the same, its
            // owner is cleared and set again and its count ends where it began.
            Deselect(m_bitmap);
            m_bitmap = bitmap;
            if (!bitmap->IsStock()) {
                bitmap->m_selectedIn = this;
            }
            // Surface and clip follow the bitmap, so a clip narrowed by IntersectClipRect is back
            // to the full bitmap after this.
            m_surface = bitmap->m_surface;
            m_clip = BitmapBounds(*bitmap);
            ++object->m_selections;
            return previous;
        }
        default:
            return nullptr;
    }
    // Brush, pen and font share this step; selecting the same object again leaves its count
    // unchanged.
    --previous->m_selections;
    ++object->m_selections;
    return previous;
}

// The caller owns the returned Cairo context and must destroy it. Changes made to it do not reach
// the next drawing call, which gets a fresh one.
cairo_t* CDeviceContext::BeginDrawing() const {
    cairo_t* cairo = cairo_create(m_surface);
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    // The clip is in surface coordinates, so it has to be set before the translation; afterwards
    // it would be moved by the origin as well.
    cairo_rectangle(cairo, m_clip.left, m_clip.top, m_clip.right - m_clip.left,
                    m_clip.bottom - m_clip.top);
    cairo_clip(cairo);
    cairo_translate(cairo, m_origin.x + m_viewportOrg.x, m_origin.y + m_viewportOrg.y);
    return cairo;
}

// With an origin of (10, 20) and a viewport origin of (5, 0), the logical point (1, 1) is at (16,
// 21) on the surface. BeginDrawing translates by the same sum.
POINT CDeviceContext::ToSurface(int x, int y) const {
    return POINT{x + m_origin.x + m_viewportOrg.x, y + m_origin.y + m_viewportOrg.y};
}

// Right and bottom edges are outside, so an empty clip contains no point.
bool CDeviceContext::InClip(POINT point) const {
    return point.x >= m_clip.left && point.x < m_clip.right && point.y >= m_clip.top &&
           point.y < m_clip.bottom;
}

CDeviceContext* ContextFromHandle(HDC dc) {
    auto* context = reinterpret_cast<CDeviceContext*>(dc);
    // The pointer is looked up by its value and not followed, so a handle whose context is gone
    // gives null.
    return dc != nullptr && Contexts().count(context) != 0 ? context : nullptr;
}

void SetSourceColour(cairo_t* cairo, COLORREF colour) {
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
}

// Right and bottom are excluded, and an empty or inverted box draws nothing.
void FillBox(cairo_t* cairo, int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left || bottom <= top) {
        return;
    }
    SetSourceColour(cairo, colour);
    cairo_rectangle(cairo, left, top, right - left, bottom - top);
    cairo_fill(cairo);
}

// A surface in an error state is refused as well as a null one. The result is ended with
// DeleteSurfaceDC; DeleteDC refuses it.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, RECT clip) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return (new CDeviceContext(surface, origin, clip))->Handle();
}

void DeleteSurfaceDC(HDC dc) {
    CDeviceContext* context = ContextFromHandle(dc);
    // Memory contexts are left to DeleteDC.
    if (context != nullptr && !context->IsMemory()) {
        delete context;
    }
}

}  // namespace platform

using platform::CDeviceContext;
using platform::ContextFromHandle;

HDC CreateCompatibleDC(HDC dc) {
    // Null is allowed and asks for a context without a model. A given context is only checked for
    // being alive; nothing is taken over from it.
    if (dc != nullptr && ContextFromHandle(dc) == nullptr) {
        return nullptr;
    }
    return (new CDeviceContext(platform::DefaultBitmap()))->Handle();
}

BOOL DeleteDC(HDC dc) {
    CDeviceContext* context = ContextFromHandle(dc);
    if (context == nullptr || !context->IsMemory()) {
        return FALSE;
    }
    delete context;
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
    const CDeviceContext* context = ContextFromHandle(dc);
    if (context == nullptr) {
        return 0;
    }
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case HORZRES:
            // Width and height are those of the current clip rectangle.
            return context->m_clip.right - context->m_clip.left;
        case VERTRES:
            return context->m_clip.bottom - context->m_clip.top;
        default:
            return 0;
    }
}

namespace {

// The state setters and getters share one shape: no context, no change, and the failure
// value.
template <class T>
T Exchange(HDC dc, T CDeviceContext::*member, T value, T failure) {
    CDeviceContext* context = ContextFromHandle(dc);
    if (context == nullptr) {
        return failure;
    }
    const T previous = context->*member;
    context->*member = value;
    return previous;
}

template <class T>
T Read(HDC dc, T CDeviceContext::*member, T failure) {
    const CDeviceContext* context = ContextFromHandle(dc);
    return context == nullptr ? failure : context->*member;
}

// Exchange and Read deduce T from the member and from the failure value alike, so this must have
// exactly the type of `m_textAlign`.
constexpr UINT kAlignFailed = static_cast<UINT>(GDI_ERROR);

}  // namespace

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return Exchange(dc, &CDeviceContext::m_bkColor, colour, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc) {
    return Read(dc, &CDeviceContext::m_bkColor, CLR_INVALID);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return Exchange(dc, &CDeviceContext::m_textColor, colour, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc) {
    return Read(dc, &CDeviceContext::m_textColor, CLR_INVALID);
}

UINT SetTextAlign(HDC dc, UINT align) {
    return Exchange(dc, &CDeviceContext::m_textAlign, align, kAlignFailed);
}

UINT GetTextAlign(HDC dc) {
    return Read(dc, &CDeviceContext::m_textAlign, kAlignFailed);
}

int SetBkMode(HDC dc, int mode) {
    CDeviceContext* context = ContextFromHandle(dc);
    // Does not go through Exchange because the mode is checked too. 0 can mean failure since
    // neither mode has that value.
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    const int previous = context->m_bkMode;
    context->m_bkMode = mode;
    return previous;
}

int GetBkMode(HDC dc) {
    const CDeviceContext* context = ContextFromHandle(dc);
    return context == nullptr ? 0 : context->m_bkMode;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    CDeviceContext* context = ContextFromHandle(dc);
    if (context == nullptr) {
        return FALSE;
    }
    // The old origin is handed out before it is replaced; callers that do not need it pass null.
    if (previous != nullptr) {
        *previous = context->m_viewportOrg;
    }
    context->m_viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, POINT* origin) {
    const CDeviceContext* context = ContextFromHandle(dc);
    if (context == nullptr || origin == nullptr) {
        return FALSE;
    }
    *origin = context->m_viewportOrg;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) {
    POINT origin{};
    // Get also does the check of the handle. An origin of (10, 10) moved by (5, -3) becomes (15,
    // 7), and `previous` receives (10, 10) from the setter.
    if (GetViewportOrgEx(dc, &origin) == FALSE) {
        return FALSE;
    }
    return SetViewportOrgEx(dc, origin.x + dx, origin.y + dy, previous);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    CDeviceContext* context = ContextFromHandle(dc);
    if (context == nullptr) {
        return ERROR;
    }
    // The corners are logical and the clip is in surface coordinates, so they are converted with
    // the origin valid now; moving the origin later does not move the clip.
    const POINT topLeft = context->ToSurface(left, top);
    const POINT bottomRight = context->ToSurface(right, bottom);
    context->m_clip = platform::Intersect(context->m_clip,
                                          RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    const RECT& clip = context->m_clip;
    // An empty result is not an error: it stays as the clip, and later drawing through
    // BeginDrawing leaves no mark.
    return clip.right > clip.left && clip.bottom > clip.top ? SIMPLEREGION : NULLREGION;
}
