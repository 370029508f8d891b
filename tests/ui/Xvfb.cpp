/*
 * Starts an X server as a child process and looks at its windows from outside. The constructor
 * forks, and the server reports its display number through a pipe, which the parent reads up to
 * the newline and turns into the display name. That name is what RedInWindow needs to open its own
 * connection, so the CXvfb object must outlive such calls. Output stands apart and collects what a
 * shell command prints.
 */
#include "tests/ui/Xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

namespace ui_test {

CXvfb::CXvfb() {
    int fds[2];
    // Both ends close on exec, so the server does not inherit them. The copy that dup makes lacks
    // that flag and is the one descriptor meant to survive.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_problem = "no pipe";
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        // The child keeps only the write end, which -displayfd names.
        const int fd = dup(fds[1]);
        const std::string number = std::to_string(fd);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", number.c_str(), "-nolisten", "tcp", "-screen", "0",
               "800x600x24", static_cast<char*>(nullptr));
        // Reached only if exec failed. _exit skips the exit handlers and stream buffers copied
        // from the parent, and closing the write end lets the parent's read finish with no number.
        _exit(127);
    }
    // While the parent held its own write end, read would never report end of file after the child
    // had died.
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        m_problem = "no fork";
        return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char byte = 0;
    // The ten seconds apply to each byte, not to the whole number. A timeout, an error, end of
    // file or the newline ends the loop; "99" and a newline become ":99".
    while (poll(&wait, 1, 10000) == 1 && read(fds[0], &byte, 1) == 1 && byte != '\n') {
        number += byte;
    }
    close(fds[0]);
    if (number.empty()) {
        m_problem = "Xvfb told no display number";
        return;
    }
    m_display = ":" + number;
}

CXvfb::~CXvfb() {
    // After a failed pipe or fork m_pid is -1, and kill with -1 would signal every process the
    // user may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

std::string Output(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 256> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        // Appending by count keeps zero bytes and takes just the filled part of the last block.
        output.append(buffer.data(), read);
    }
    return output;
}

// Pixels of pure red in the window, as the X server has them.
long RedInWindow(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return -1;
    }
    // Stays -1 until an image has been fetched, so 0 means a readable window without red.
    long red = -1;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(connection, window, &attributes) != 0) {
        XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image != nullptr) {
            red = 0;
            for (int y = 0; y < attributes.height; ++y) {
                for (int x = 0; x < attributes.width; ++x) {
                    // The mask drops bits above the 24 colour bits, so 0xFFFF0000 also counts as
                    // red.
                    red += (XGetPixel(image, x, y) & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(connection);
    return red;
}

}  // namespace ui_test
