// The dialogs an add-in shows, answered by the studio when there is no display: each
// dialog's caption and text are told, its picture is saved when asked, and it is closed
// as by Enter, so that a command runs to its end without anyone at the keyboard.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>

#include "platform/kernel/Types.h"

namespace studio {

class CHeadlessDialogs {
public:
    // `tell` gets one line per dialog ("dialog \"Quillmoss\": Select a function") and per
    // snapshot; `snapshots` is the directory for the pictures, or empty.
    CHeadlessDialogs(std::function<void(const std::string&)> tell, std::string snapshots);

    // Answers the dialogs shown from now until Stop. REQUIRES: the headless display.
    void Start();
    // Why a dialog's picture was not saved since Start (one line), or empty.
    std::string Stop();

private:
    // The idle step of a waiting loop: answers the newest visible top-level window, then
    // waits for the next one.
    void Answer();
    void Describe(HWND dialog);

    std::function<void(const std::string&)> m_tell;
    std::string m_snapshots;
    // Dialogs answered since the studio started; it numbers the pictures.
    std::size_t m_answered = 0;
    bool m_started = false;
    std::set<HWND> m_closing;
    std::string m_problem;
};

}  // namespace studio
