// Dialog units: a dialog's sizes are counted in quarters of its font's average character
// width and eighths of its character height, the base units worked out as the platform
// does: the average width of the 52 Latin letters, rounded, and the text height.
#pragma once

#include <string>

#include "platform/kernel/Types.h"

namespace platform::user {

// The dialog font of a template: `points` at 96 dots per inch, normal weight.
HFONT CreateDialogFont(int points, const std::string& face);
// Base units of the font (cx: width, cy: height), in pixels.
SIZE DialogBaseUnits(HFONT font);
// value × numerator / denominator rounded half away from zero, as the platform's MulDiv.
LONG ScaleRounded(LONG value, LONG numerator, LONG denominator);
// A rectangle in dialog units to pixels.
RECT UnitsToPixels(const RECT& units, SIZE base);

}  // namespace platform::user
