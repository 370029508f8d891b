// A private X server for one test: Xvfb on a display number it picks itself, ended
// with the test.
#pragma once

#include <sys/types.h>

#include <string>

namespace ui_test {

class CXvfb {
public:
    CXvfb();
    // Ends the server and reaps it.
    ~CXvfb();
    CXvfb(const CXvfb&) = delete;
    CXvfb& operator=(const CXvfb&) = delete;

    // ":N", or empty when the server did not start (then `Problem` says why).
    const std::string& Display() const { return m_display; }
    const std::string& Problem() const { return m_problem; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_problem;
};

// How many pixels of the X window are pure red (0xFF0000); -1 when it cannot be read.
long RedInWindow(const std::string& display, unsigned long window);

// Runs a shell command line and returns what it wrote to standard output.
std::string Output(const std::string& command);

}  // namespace ui_test
