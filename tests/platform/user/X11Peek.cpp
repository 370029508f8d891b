/*
 * Looks at and talks to a window from outside, over an X connection that each call opens and
 * closes for itself. One function polls a single pixel until it has the wanted colour or time runs
 * out, the other sends a close request.
 */
#include "tests/platform/user/X11Peek.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr auto kPatience = std::chrono::seconds(20);
// Lies above the 24 bits kept from a real pixel, so the two cannot be confused.
constexpr unsigned long kNoPixel = 0xFFFFFFFFUL;

}  // namespace

unsigned long WindowPixel(const std::string& display, unsigned long window, POINT point,
                          unsigned long wanted) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return kNoPixel;
    }
    unsigned long pixel = kNoPixel;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (pixel != wanted && std::chrono::steady_clock::now() < deadline) {
        XImage* image = XGetImage(connection, window, point.x, point.y, 1, 1, AllPlanes, ZPixmap);
        if (image != nullptr) {
            pixel = XGetPixel(image, 0, 0) & 0xFFFFFFUL;
            XDestroyImage(image);
        }
        usleep(20000);
    }
    XCloseDisplay(connection);
    // After a timeout this is the last pixel read, so a failed comparison shows the actual colour.
    return pixel;
}

bool AskToClose(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    const Status sent = XSendEvent(connection, window, False, NoEventMask, &event);
    // XSendEvent only queues the request; closing the connection flushes it to the server.
    XCloseDisplay(connection);
    return sent != 0;
}
