/*
 * Paints four lines of red text, each in its own font, on one canvas and folds the canvas's pixels
 * into a 64-bit number. The pixels are taken in a fixed order, so equal pictures give equal
 * digests.
 */
#include "tests/platform/gdi/Scene.h"

#include <cstring>

#include "platform/gdi/Gdi.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform_test {

std::uint64_t PaintSceneDigest() {
    CCanvas canvas(240, 120);
    const struct {
        LONG height;
        LONG weight;
        const char* face;
        const char* text;
    } lines[] = {
        {-11, FW_NORMAL, "MS Sans Serif", "No CPP source code file has been opened."},
        {-26, FW_BOLD, "MS Sans Serif", " 11"},
        {16, FW_BOLD, "System", "System font"},
        {-15, FW_NORMAL, "Unknown Face", "Any other face"},
    };
    int top = 2;
    for (const auto& line : lines) {
        const CTestFont font(line.height, line.weight, line.face);
        // Gives up at the first font that cannot be made, so a partly painted picture never yields
        // a digest.
        if (font.Handle() == nullptr) {
            return 0;
        }
        const CTextSetup setup(canvas.Dc(), font);
        SetTextColor(canvas.Dc(), kRed);
        TextOut(canvas.Dc(), 2, top, line.text, -1);
        // The lines start at 2, 30, 58 and 86, which keeps them all on the 120 pixel high canvas.
        top += 28;
    }
    std::uint64_t digest = 14695981039346656037ULL;
    // Each step takes in a whole COLORREF, not a single byte, and multiplies after the exclusive
    // or, so a pixel's position counts as well as its colour.
    for (const COLORREF pixel : canvas.Pixels()) {
        digest = (digest ^ pixel) * 1099511628211ULL;
    }
    return digest;
}

}  // namespace platform_test
