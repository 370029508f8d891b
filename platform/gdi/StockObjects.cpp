#include <array>
#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/SurfaceDC.h"

namespace platform {
namespace {

LOGFONT StockFont(LONG height, LONG weight, const char* face) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = ANSI_CHARSET;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

CGdiObject* Brush(COLORREF colour) {
    return new CBrushObject(LOGBRUSH{BS_SOLID, colour, 0}, true);
}

CGdiObject* Pen(int style, COLORREF colour) {
    return new CPenObject(LOGPEN{static_cast<UINT>(style), POINT{1, 0}, colour}, true);
}

// Made once and kept for the life of the process, never destroyed: they must outlast every
// device context that still has one selected when the process ends.
using CStockTable = std::array<CGdiObject*, DEFAULT_GUI_FONT + 1>;

CStockTable* MakeStockObjects() {
    auto* table = new CStockTable{};
    CStockTable& objects = *table;
    objects[WHITE_BRUSH] = Brush(RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = Brush(RGB(192, 192, 192));
    objects[GRAY_BRUSH] = Brush(RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = Brush(RGB(64, 64, 64));
    objects[BLACK_BRUSH] = Brush(RGB(0, 0, 0));
    objects[NULL_BRUSH] = new CBrushObject(LOGBRUSH{BS_NULL, 0, 0}, true);
    objects[WHITE_PEN] = Pen(PS_SOLID, RGB(255, 255, 255));
    objects[BLACK_PEN] = Pen(PS_SOLID, RGB(0, 0, 0));
    objects[NULL_PEN] = Pen(PS_NULL, RGB(0, 0, 0));
    // The system font is bold and 16 pixels from the top of its cell to the bottom.
    objects[SYSTEM_FONT] = new CFontObject(StockFont(16, FW_BOLD, "System"), true);
    objects[ANSI_VAR_FONT] = new CFontObject(StockFont(12, FW_NORMAL, "MS Sans Serif"), true);
    objects[DEFAULT_GUI_FONT] = new CFontObject(StockFont(-11, FW_NORMAL, "MS Shell Dlg"), true);
    return table;
}

const CStockTable& StockObjects() {
    static const CStockTable* const objects = MakeStockObjects();
    return *objects;
}

}  // namespace

CBitmapObject* DefaultBitmap() {
    static CBitmapObject* const bitmap = new CBitmapObject(CreateImageSurface(1, 1), true);
    return bitmap;
}

}  // namespace platform

HGDIOBJ GetStockObject(int object) {
    const platform::CStockTable& objects = platform::StockObjects();
    if (object < 0 || static_cast<std::size_t>(object) >= objects.size() ||
        objects[static_cast<std::size_t>(object)] == nullptr) {
        return nullptr;
    }
    return objects[static_cast<std::size_t>(object)]->Handle();
}
