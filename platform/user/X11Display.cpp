/*
 * Shows top-level windows through Xlib and turns X events into queued messages. Two maps tie each
 * window handle to its X window: calls from the window layer go through one, incoming events
 * through the other. Wait sleeps on the connection and then runs Pump, which hands each pending
 * event to Handle. Once the connection is lost, a flag that is never cleared makes the drawing and
 * window calls return early and Pump and Wait return false, with the reason kept for Failure.
 */
#include "platform/user/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <poll.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <unordered_map>

#include "platform/user/CursorTable.h"
#include "platform/user/Input.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/PaintQueue.h"
#include "platform/user/Styles.h"
#include "platform/user/Window.h"

namespace platform::user {

namespace {

// Counts from a fixed point that clock changes do not move, so differences can be used as elapsed
// time. 5 s and 250,000,000 ns give 5250.
std::uint64_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000U +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000U;
}

// Letters and digits have virtual key codes equal to their ASCII capitals and digits, so both
// cases of a letter give the same code: XK_c and XK_C become 'C'. Zero means the key has no
// translation, and Handle then posts nothing.
UINT VirtualKeyOf(KeySym key) {
    if (key >= XK_a && key <= XK_z) {
        return static_cast<UINT>('A' + (key - XK_a));
    }
    if (key >= XK_A && key <= XK_Z) {
        return static_cast<UINT>('A' + (key - XK_A));
    }
    if (key >= XK_0 && key <= XK_9) {
        return static_cast<UINT>('0' + (key - XK_0));
    }
    switch (key) {
        case XK_Return:
        case XK_KP_Enter:
            return VK_RETURN;
        case XK_Escape:
            return VK_ESCAPE;
        case XK_Tab:
        case XK_ISO_Left_Tab:
            return VK_TAB;
        case XK_space:
            return VK_SPACE;
        case XK_BackSpace:
            return VK_BACK;
        case XK_Shift_L:
        case XK_Shift_R:
            return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R:
            return VK_CONTROL;
        case XK_Left:
            return VK_LEFT;
        case XK_Right:
            return VK_RIGHT;
        case XK_Up:
            return VK_UP;
        case XK_Down:
            return VK_DOWN;
        default:
            return 0;
    }
}

// Owns the Display it is given and closes it in the destructor. It can be neither copied nor
// assigned, because the connection is closed once and Xlib holds the object's address for the exit
// handler.
class CX11Display final : public CDisplayBackend {
public:
    explicit CX11Display(Display* display) : m_display(display), m_start(MonotonicMilliseconds()) {
        // Without an exit handler of its own, Xlib ends the process after a lost connection. With
        // this one, control comes back to the caller, so Xlib calls may return with m_broken newly
        // set.
        XSetIOErrorExitHandler(display, &CX11Display::OnConnectionLost, this);
        // False makes the server create an atom that does not exist yet, so the names resolve
        // whether or not a window manager is running.
        m_deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        m_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        m_windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        m_dialogType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        m_name = XInternAtom(display, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(display, "UTF8_STRING", False);
    }
    CX11Display(const CX11Display&) = delete;
    CX11Display& operator=(const CX11Display&) = delete;

    ~CX11Display() override {
        // A lost connection is closed all the same: Xlib frees what it holds, and a
        // second report of the loss only finds this display already broken.
        XCloseDisplay(m_display);
    }

    DisplayKind Kind() const override { return DisplayKind::X11; }

    SIZE ScreenSize() const override {
        if (m_broken) {
            // After a loss, the size saved by the last Created is given, or 0 by 0 if there was
            // none.
            return m_screen;
        }
        const int screen = DefaultScreen(m_display);
        return SIZE{DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
    }

    void Created(CWindowRecord& window) override {
        if (m_broken) {
            return;
        }
        m_screen = ScreenSize();
        const RECT client = ClientRect(window);
        const Window xWindow =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), client.left, client.top,
                                static_cast<unsigned>(std::max(Width(client), LONG{1})),
                                static_cast<unsigned>(std::max(Height(client), LONG{1})), 0, 0, 0);
        // With no background the server does not paint exposed areas itself; the old pixels stay
        // until Present sends new ones.
        XSetWindowBackgroundPixmap(m_display, xWindow, None);
        // Events are selected before Changed can map the window, so the first Expose is not
        // missed.
        XSelectInput(m_display, xWindow,
                     ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                         ButtonReleaseMask | PointerMotionMask | StructureNotifyMask);
        // With this protocol set, the window manager's close button sends a ClientMessage, which
        // Handle turns into WM_CLOSE, and the connection is not cut.
        XSetWMProtocols(m_display, xWindow, &m_deleteWindow, 1);
        if ((window.m_style & WS_POPUP) != 0) {
            // For format 32 Xlib reads the data as an array of long, which has the size of an
            // Atom, so the field's address can be passed directly.
            XChangeProperty(m_display, xWindow, m_windowType, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&m_dialogType), 1);
        }
        // A null or unknown owner is not in the map, and the window then gets no transient hint.
        if (auto owner = m_windows.find(window.m_owner); owner != m_windows.end()) {
            XSetTransientForHint(m_display, xWindow, owner->second);
        }
        // Both maps must be filled before Changed runs, since it looks the X window up and returns
        // without effect when it finds none.
        m_windows[window.m_handle] = xWindow;
        m_handles[xWindow] = window.m_handle;
        Changed(window);
    }

    // The map entries go even after the connection is lost; just the X requests are skipped. The
    // reverse entry is erased first, because erasing found ends the use of found->second.
    void Destroyed(CWindowRecord& window) override {
        const auto found = m_windows.find(window.m_handle);
        if (found == m_windows.end()) {
            return;
        }
        if (!m_broken) {
            XDestroyWindow(m_display, found->second);
            XFlush(m_display);
        }
        m_handles.erase(found->second);
        m_windows.erase(found);
    }

    // Sends the window's size, position, title and visibility to the server anew, without
    // comparing them with what was sent before. Created uses it for the first setup too.
    void Changed(CWindowRecord& window) override {
        const auto found = m_windows.find(window.m_handle);
        if (m_broken || found == m_windows.end()) {
            return;
        }
        const Window xWindow = found->second;
        const RECT client = ClientRect(window);
        const auto width = static_cast<int>(std::max(Width(client), LONG{1}));
        const auto height = static_cast<int>(std::max(Height(client), LONG{1}));
        // A dialog keeps its size: the window manager is told it cannot be resized.
        XSizeHints hints{};
        hints.flags = PPosition | PMinSize | PMaxSize;
        hints.x = client.left;
        hints.y = client.top;
        hints.min_width = hints.max_width = width;
        hints.min_height = hints.max_height = height;
        XSetWMNormalHints(m_display, xWindow, &hints);
        XStoreName(m_display, xWindow, window.m_text.c_str());
        // WM_NAME, which XStoreName sets, is read as Latin-1 by convention; _NET_WM_NAME carries
        // the same bytes marked as UTF-8.
        XChangeProperty(m_display, xWindow, m_name, m_utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(window.m_text.data()),
                        static_cast<int>(window.m_text.size()));
        XMoveResizeWindow(m_display, xWindow, client.left, client.top, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
        if ((window.m_style & WS_VISIBLE) != 0) {
            XMapRaised(m_display, xWindow);
        } else {
            XUnmapWindow(m_display, xWindow);
        }
        XFlush(m_display);
    }

    // Sends the part of area that lies in the client area. The area is in surface coordinates,
    // frame included, while the X window begins at the client area's corner.
    void Present(CWindowRecord& window, const RECT& area) override {
        const auto found = m_windows.find(window.m_handle);
        if (m_broken || found == m_windows.end() || window.m_surface == nullptr) {
            return;
        }
        // The image's pixels go to the server as they are: 32 bits each, in this
        // machine's byte order, which the server turns into its own.
        cairo_surface_t* surface = window.m_surface;
        // Cairo may hold back drawing; the flush makes the pixels in memory current before they
        // are read directly.
        cairo_surface_flush(surface);
        const int screen = DefaultScreen(m_display);
        // The image borrows the surface's pixels without a copy, so its size and stride must be
        // those of the surface.
        XImage* image =
            XCreateImage(m_display, DefaultVisual(m_display, screen),
                         static_cast<unsigned>(DefaultDepth(m_display, screen)), ZPixmap, 0,
                         reinterpret_cast<char*>(cairo_image_surface_get_data(surface)),
                         static_cast<unsigned>(cairo_image_surface_get_width(surface)),
                         static_cast<unsigned>(cairo_image_surface_get_height(surface)), 32,
                         cairo_image_surface_get_stride(surface));
        if (image == nullptr) {
            return;
        }
        image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        image->bits_per_pixel = 32;
        // XCreateImage picked its pixel routines and layout for the server's format, so they are
        // set up again after the byte order and depth per pixel change.
        XInitImage(image);
        const RECT inWindow = ClientInWindow(window);
        const RECT shown = Intersect(area, inWindow);
        if (!IsEmpty(shown)) {
            // The source is in surface coordinates and the target relative to the client area.
            // With insets 3 and 22, an area of (0, 0, 50, 50) is cut to (3, 22, 50, 50) and lands
            // at (0, 0), 47 wide and 28 high.
            XPutImage(m_display, found->second, DefaultGC(m_display, screen), image, shown.left,
                      shown.top, shown.left - inWindow.left, shown.top - inWindow.top,
                      static_cast<unsigned>(Width(shown)), static_cast<unsigned>(Height(shown)));
        }
        image->data = nullptr;  // the surface's, not the image's to free
        XDestroyImage(image);
        if (!m_broken) {
            XFlush(m_display);
        }
    }

    // Makes each cursor shape once and reuses it from the cache until the connection closes. The
    // shape is set on the windows in the map at the time of the call.
    void ShowCursor(HCURSOR cursor) override {
        if (m_broken) {
            return;
        }
        const unsigned int shape = FontCursorOf(cursor);
        auto found = m_cursors.find(shape);
        if (found == m_cursors.end()) {
            found = m_cursors.emplace(shape, XCreateFontCursor(m_display, shape)).first;
        }
        for (const auto& [hwnd, xWindow] : m_windows) {
            XDefineCursor(m_display, xWindow, found->second);
        }
        XFlush(m_display);
    }

    bool Pump() override {
        // The flag is tested on each round because any Xlib call, or the handling of an event, can
        // find the connection lost.
        while (!m_broken && XPending(m_display) > 0) {
            XEvent event{};
            XNextEvent(m_display, &event);
            Handle(event);
        }
        return !m_broken;
    }

    // Sleeps until there is an event, the timeout in milliseconds passes or a signal arrives, then
    // handles what is pending. It can return true without any event having come, so the caller has
    // to check its own conditions again.
    bool Wait(std::uint64_t timeout) override {
        if (m_broken) {
            return false;
        }
        // Requests still buffered must reach the server before the sleep, or the events they cause
        // would not come.
        XFlush(m_display);
        // Xlib may already have read events into its own queue, where poll on the socket would not
        // see them.
        if (!m_broken && XPending(m_display) == 0) {
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            // 250 waits 250 ms; anything above 1,000,000 waits without limit, which also keeps the
            // value in the range of int.
            const int wait = timeout > 1000000 ? -1 : static_cast<int>(timeout);
            if (poll(&connection, 1, wait) < 0 && errno != EINTR) {
                Lose(std::string("waiting for the X server failed: ") + std::strerror(errno));
            }
        }
        return Pump();
    }

    std::uint64_t Now() override { return MonotonicMilliseconds() - m_start; }

    const std::string& Failure() const override { return m_failure; }

private:
    // Where the client area lies on the screen.
    static RECT ClientRect(const CWindowRecord& window) {
        const RECT inWindow = ClientInWindow(window);
        return Offset(inWindow, window.m_rect.left, window.m_rect.top);
    }

    // Xlib calls this with the pointer given in the constructor; it is static because a C callback
    // has no object of its own.
    static void OnConnectionLost(Display* display, void* data) {
        static_cast<CX11Display*>(data)->Lose("the connection to the X server " +
                                              std::string(DisplayString(display)) + " was lost");
    }

    void Lose(std::string why) {
        // The first reason is kept; later failures are mostly consequences of it.
        if (!m_broken) {
            m_broken = true;
            m_failure = std::move(why);
        }
    }

    void Handle(const XEvent& event) {
        const auto found = m_handles.find(event.xany.window);
        // Events may still be queued for a window that has been destroyed; its entry is gone from
        // the map, so they are dropped here.
        if (found == m_handles.end()) {
            return;
        }
        HWND hwnd = found->second;
        CWindowRecord* window = FindWindow(hwnd);
        if (window == nullptr) {
            return;
        }
        switch (event.type) {
            case Expose: {
                // The X window covers just the client area, so event coordinates are client
                // coordinates already. A width turns into an exclusive right edge: x 10 and width
                // 20 give 30.
                const RECT area{event.xexpose.x, event.xexpose.y,
                                event.xexpose.x + event.xexpose.width,
                                event.xexpose.y + event.xexpose.height};
                window->m_frameDirty = true;
                Invalidate(*window, &area, true, true);
                break;
            }
            case KeyPress:
            case KeyRelease: {
                // XLookupKeysym wants a non-const event, hence the copy. Index 0 asks for the key
                // without modifiers, so Shift changes nothing in the virtual key.
                XKeyEvent key = event.xkey;
                const UINT virtualKey = VirtualKeyOf(XLookupKeysym(&key, 0));
                if (virtualKey != 0) {
                    PostKey(virtualKey, event.type == KeyPress);
                }
                break;
            }
            case ButtonPress:
            case ButtonRelease:
            case MotionNotify: {
                // Of the buttons the left one alone is passed on; X reports wheel steps as buttons
                // too, and they stop here.
                if ((event.type != MotionNotify) && event.xbutton.button != Button1) {
                    break;
                }
                POINT screen{event.type == MotionNotify ? event.xmotion.x : event.xbutton.x,
                             event.type == MotionNotify ? event.xmotion.y : event.xbutton.y};
                // PostMouse is given screen coordinates, while the event counts from the client
                // area's corner.
                ClientToScreen(hwnd, &screen);
                const UINT message = event.type == ButtonPress     ? WM_LBUTTONDOWN
                                     : event.type == ButtonRelease ? WM_LBUTTONUP
                                                                   : WM_MOUSEMOVE;
                PostMouse(hwnd, screen, message);
                break;
            }
            case ClientMessage:
                // Other window manager protocols share this message type, so the first data item
                // must name the close request.
                if (event.xclient.message_type == m_protocols &&
                    static_cast<Atom>(event.xclient.data.l[0]) == m_deleteWindow) {
                    Post(hwnd, WM_CLOSE, 0, 0);
                }
                break;
            default:
                break;
        }
    }

    Display* m_display;
    std::uint64_t m_start;
    bool m_broken = false;
    std::string m_failure;
    // The last size read while the connection worked, for ScreenSize after a loss.
    SIZE m_screen{0, 0};
    Atom m_deleteWindow = 0;
    Atom m_protocols = 0;
    Atom m_windowType = 0;
    Atom m_dialogType = 0;
    Atom m_name = 0;
    Atom m_utf8 = 0;
    // This map and m_handles are inverses of each other and must gain and lose their entries
    // together.
    std::unordered_map<HWND, Window> m_windows;
    std::unordered_map<Window, HWND> m_handles;
    std::unordered_map<unsigned int, Cursor> m_cursors;
};

// A lost connection is told through the exit handler of its display; this one only
// keeps Xlib from printing its own lines about it.
int QuietIOError(Display* /*display*/) {
    return 0;
}

// Protocol errors (a window that went away meanwhile) are not worth ending the process.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

}  // namespace

// Xlib reads DISPLAY itself when given null; the variable is fetched here just for the error text.
// On failure `why` is written, so it must not be null. On success the returned object owns the
// connection.
std::unique_ptr<CDisplayBackend> OpenX11Display(std::string* why) {
    const char* name = std::getenv("DISPLAY");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        *why = "cannot open display '" + std::string(name != nullptr ? name : "") + "'";
        return nullptr;
    }
    // These two handlers hold for the whole process, not for one display, so they also affect
    // other Xlib use in it.
    XSetIOErrorHandler(&QuietIOError);
    XSetErrorHandler(&IgnoreError);
    return std::make_unique<CX11Display>(display);
}

}  // namespace platform::user
