/*
 * Turns what a window shows into numbers that a test can compare. Capture walks up to the
 * top-level window, reads the wanted area from it pixel by pixel and stores it row by row in an
 * Image. InkBox and LighterBox both hand a colour test to one scan that grows a box around the
 * matching pixels, while LargestInkGap looks at whole rows. The measuring functions work on the
 * captured Image alone, so later changes to the window do not affect them.
 */
#include "tests/ui/Pixels.h"

#include <algorithm>

#include "platform/user/Headless.h"
#include "platform/user/Window.h"

namespace ui_test {
namespace {

HWND TopLevelOf(HWND window) {
    HWND top = window;
    while (GetParent(top) != nullptr) {
        top = GetParent(top);
    }
    return top;
}

template <class Test>
Box BoxOf(const Image& image, const Test& passes) {
    // The box starts inside out so that the first match sets all four sides. A single match at (3,
    // 5) gives left 3, top 5, right 4, bottom 6, and so a width and height of 1.
    Box box{image.width, image.height, 0, 0, 0};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (passes(image.At(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
                ++box.count;
            }
        }
    }
    // Without a match the sides are still inside out and would give negative sizes, so a zeroed
    // box is returned instead.
    return box.count == 0 ? Box{} : box;
}

}  // namespace

std::size_t Image::Count(COLORREF colour) const {
    return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), colour));
}

Image Capture(HWND window) {
    // This comes before the rectangles are read, so that a move or resize made by the pending work
    // is already in them.
    platform::headless::RunUntilIdle();
    HWND top = TopLevelOf(window);
    RECT topRect{};
    RECT rect{};
    GetWindowRect(top, &topRect);
    GetWindowRect(window, &rect);
    if (window != top) {
        // The client area of a control: its window rectangle less its frame.
        RECT client{};
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        rect = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    }
    Image image;
    image.width = rect.right - rect.left;
    image.height = rect.bottom - rect.top;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Pixels are addressed from the top-level window's outer corner, not its client area.
            // With that corner at (100, 50) and the control's client area starting at (110, 80),
            // the first pixel read is (10, 30).
            const POINT point{rect.left - topRect.left + x, rect.top - topRect.top + y};
            image.pixels.push_back(platform::headless::PixelAt(top, point));
        }
    }
    return image;
}

Box InkBox(const Image& image, COLORREF background) {
    return BoxOf(image, [background](COLORREF pixel) { return pixel != background; });
}

Box LighterBox(const Image& image, COLORREF than) {
    return BoxOf(image, [than](COLORREF pixel) {
        return GetRValue(pixel) > GetRValue(than) && GetGValue(pixel) > GetGValue(than) &&
               GetBValue(pixel) > GetBValue(than);
    });
}

int LargestInkGap(const Image& image, COLORREF background) {
    int largest = 0;
    int gap = 0;
    bool inkSeen = false;
    for (int y = 0; y < image.height; ++y) {
        bool ink = false;
        for (int x = 0; x < image.width && !ink; ++x) {
            ink = image.At(x, y) != background;
        }
        if (ink) {
            if (inkSeen) {
                // A gap counts only once ink closes it, and only if ink came before it. Rows
                // blank, ink, blank, blank, ink, blank give 2: the leading and trailing blanks are
                // left out.
                largest = std::max(largest, gap);
            }
            inkSeen = true;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return largest;
}

}  // namespace ui_test
