// Reading what a top-level window of the headless display shows: a window's pixels, and
// where the pixels that differ from the background lie.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/kernel/Types.h"

namespace ui_test {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row

    COLORREF At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // How many pixels have exactly `colour`.
    std::size_t Count(COLORREF colour) const;
};

// The box around the pixels that pass a test; empty (count 0) when none does.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0;
    std::size_t count = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
};

// The pixels of `window` (any window) as its top-level window shows them now, after what
// is queued and invalid has been handled.
Image Capture(HWND window);

// Ink: every pixel that is not `background`.
Box InkBox(const Image& image, COLORREF background);
// Every pixel lighter than `than` in all three channels.
Box LighterBox(const Image& image, COLORREF than);

// The largest run of rows without ink between two rows with ink.
int LargestInkGap(const Image& image, COLORREF background);

}  // namespace ui_test
