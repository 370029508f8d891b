/*
 * Makes a dialog's font and works out from its measured size how many pixels dialog units cover.
 * The result of DialogBaseUnits is the `base` that UnitsToPixels scales by, and ScaleRounded does
 * the rounding for both the font height and the rectangles.
 */
#include "platform/user/DialogUnits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/user/Painting.h"

namespace platform::user {

namespace {

constexpr LONG kDotsPerInch = 96;
constexpr LONG kPointsPerInch = 72;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kLetterCount = 52;

}  // namespace

HFONT CreateDialogFont(int points, const std::string& face) {
    LOGFONT font{};
    // The minus sign asks for a character height instead of a cell height. For 8 points, (768 +
    // 36) / 72 gives 11, so lfHeight is -11.
    font.lfHeight = -ScaleRounded(points, kDotsPerInch, kPointsPerInch);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    const std::size_t length = std::min(face.size(), static_cast<std::size_t>(LF_FACESIZE - 1));
    std::memcpy(font.lfFaceName, face.data(), length);
    font.lfFaceName[length] = '\0';
    return CreateFontIndirect(&font);
}

SIZE DialogBaseUnits(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    // A width of 338 gives 338 / 26 = 13 and then (13 + 1) / 2 = 7.
    GetTextExtentPoint32(dc, kLetters, kLetterCount, &extent);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    // Half the width of 26 letters, rounded up at one half: the average of 52.
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

LONG ScaleRounded(LONG value, LONG numerator, LONG denominator) {
    if (denominator == 0) {
        return -1;
    }
    // Widened so that the product cannot overflow. For -6 × 1 / 4 the magnitude is (6 + 2) / 4 =
    // 2, giving -2.
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = (denominator < 0 ? -denominator : denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) /
                                   (denominator < 0 ? -denominator : denominator);
    return static_cast<LONG>(negative ? -magnitude : magnitude);
}

RECT UnitsToPixels(const RECT& units, SIZE base) {
    // Position and size are scaled each on its own, so the right edge is the left edge
    // plus the scaled width.
    const LONG left = ScaleRounded(units.left, base.cx, 4);
    // With a base width of 6, left 7 and right 8 become 11 and 11 + 2 = 13; scaling the right edge
    // directly would give 12.
    const LONG top = ScaleRounded(units.top, base.cy, 8);
    return RECT{left, top, left + ScaleRounded(units.right - units.left, base.cx, 4),
                top + ScaleRounded(units.bottom - units.top, base.cy, 8)};
}

}  // namespace platform::user
