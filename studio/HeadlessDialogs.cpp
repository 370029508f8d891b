/*
 * Answers dialogs from within the loop that waits on them. Start queues an idle step, Answer,
 * which picks a visible top-level window, reports it through the callback, presses Enter and
 * queues itself again. The chain ends when no window is visible or Stop is called. A window met a
 * second time is cancelled instead, and Stop hands back the first failure to save a picture.
 */
#include "studio/HeadlessDialogs.h"

#include <utility>
#include <vector>

#include "platform/user/Dialogs.h"
#include "platform/user/Headless.h"
#include "platform/user/Messages.h"
#include "platform/user/Styles.h"
#include "platform/user/Window.h"

namespace studio {
namespace {

// A control's text on one line: blanks around it dropped, line breaks written as \n.
std::string OneLine(const std::string& text) {
    // Carriage returns are dropped, so "\r\n" and "\n" both end up as a backslash and an n. Only
    // spaces are trimmed, and only after that replacement: "  Save\r\nnow " becomes "Save\nnow" on
    // one line.
    std::string line;
    for (const char character : text) {
        if (character == '\n') {
            line += "\\n";
        } else if (character != '\r') {
            line += character;
        }
    }
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::string TextOf(HWND window) {
    // The extra character makes room for the terminating null that GetWindowText writes. The count
    // it returns leaves the null out, so the resize cuts it off again.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowText(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsTextStatic(HWND window) {
    char name[16] = {};
    GetClassName(window, name, sizeof name);
    const std::string className = name;
    const auto style = static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE));
    // The type is a number in the low style bits, not a set of flags, so it is masked out and
    // compared whole.
    const DWORD type = style & SS_TYPEMASK;
    return (className == "STATIC" || className == "Static" || className == "static") &&
           type != SS_BITMAP && type != SS_ICON && IsWindowVisible(window) != FALSE;
}

BOOL CollectText(HWND window, LPARAM texts) {
    if (IsTextStatic(window)) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): EnumChildWindows hands the pointer back
        reinterpret_cast<std::vector<std::string>*>(texts)->push_back(TextOf(window));
    }
    // TRUE keeps the enumeration going; FALSE would end it at this child.
    return TRUE;
}

}  // namespace

CHeadlessDialogs::CHeadlessDialogs(std::function<void(const std::string&)> tell,
                                   std::string snapshots)
    : m_tell(std::move(tell)), m_snapshots(std::move(snapshots)) {}

void CHeadlessDialogs::Start() {
    m_started = true;
    platform::headless::QueueIdleStep([this] { Answer(); });
}

std::string CHeadlessDialogs::Stop() {
    m_started = false;
    // The queued step captures `this`, so Stop has to run before the object is destroyed.
    platform::headless::ClearIdleSteps();
    m_closing.clear();
    // Leaves m_problem empty, so that the next Start does not report an old failure.
    return std::exchange(m_problem, std::string());
}

void CHeadlessDialogs::Answer() {
    HWND dialog = nullptr;
    for (const platform::headless::TopLevelWindow& window : platform::headless::TopLevelWindows()) {
        if (window.visible) {
            // There is no break: the last visible window in the list wins, which is the newest
            // when the list runs from oldest to newest.
            dialog = window.hwnd;
        }
    }
    // With nothing shown there is nothing to wait for: the loop that waits gives up.
    if (dialog == nullptr || !m_started) {
        return;
    }
    if (m_closing.count(dialog) != 0) {
        // Enter did not close it: a dialog without a default button. Cancel it.
        m_tell("dialog did not close on Enter; cancelled");
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
        Describe(dialog);
        // Remembered so that a later step which finds the same window still open cancels it and
        // does not describe it again.
        m_closing.insert(dialog);
        platform::headless::PressKey(VK_RETURN);
    }
    platform::headless::QueueIdleStep([this] { Answer(); });
}

void CHeadlessDialogs::Describe(HWND dialog) {
    // Counted before the picture is named, so the first is dialog-1.png. Stop does not reset the
    // count, so a later run with the same object does not reuse a number.
    ++m_answered;
    std::vector<std::string> texts;
    EnumChildWindows(dialog, CollectText, reinterpret_cast<LPARAM>(&texts));
    std::string line = "dialog \"" + TextOf(dialog) + "\":";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        // Texts "Save?" and "Name" under the caption "Edit" give: dialog "Edit": Save? | Name.
        line += (index == 0 ? " " : " | ") + OneLine(texts[index]);
    }
    m_tell(line);
    if (m_snapshots.empty()) {
        return;
    }
    const std::string path = m_snapshots + "/dialog-" + std::to_string(m_answered) + ".png";
    std::string error;
    if (platform::headless::SavePng(dialog, path, &error)) {
        m_tell("snapshot " + path);
    } else if (m_problem.empty()) {
        // Only the first failure is kept; later ones leave it as it is until Stop takes it.
        m_problem =
            "the picture of dialog " + std::to_string(m_answered) + " was not saved: " + error;
    }
}

}  // namespace studio
