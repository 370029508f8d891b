#include "cli/PictureWait.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>

#include "cli/PictureCheck.h"
#include "platform/FatalSignals.h"

namespace cli {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

// Quick drawings end unannounced.
constexpr seconds kQuietTime{1};
// How often the elapsed seconds are brought up to date.
constexpr milliseconds kTick{200};

// "drawing graph.png ..." on standard error: on a terminal one line that counts the
// seconds and is wiped at the end; elsewhere one line, written once.
class CProgressNote {
public:
    CProgressNote() : m_terminal(isatty(STDERR_FILENO) == 1) {}
    ~CProgressNote() { Clear(); }
    CProgressNote(const CProgressNote&) = delete;
    CProgressNote& operator=(const CProgressNote&) = delete;

    void Show(seconds elapsed) {
        if (m_terminal) {
            if (!m_shown || elapsed != m_shownElapsed) {
                std::fprintf(stderr, "\rquillmoss: dot is drawing graph.png... %lld s",
                             static_cast<long long>(elapsed.count()));
                std::fflush(stderr);
            }
        } else if (!m_shown) {
            std::fputs("quillmoss: dot is drawing graph.png; large graphs can take minutes\n",
                       stderr);
        }
        m_shown = true;
        m_shownElapsed = elapsed;
    }

    // Takes the counting line away, so that what is said next starts a clean line.
    void Clear() {
        if (m_terminal && m_shown) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
        m_shown = false;
    }

private:
    const bool m_terminal;
    bool m_shown = false;
    seconds m_shownElapsed{0};
};

// Removes what is left of a picture that was not drawn, and says so when it cannot.
void Discard(const std::filesystem::path& picture) {
    std::error_code error;
    if (!std::filesystem::remove(picture, error) && error) {  // absent already is fine
        std::fprintf(stderr, "quillmoss: %s could not be removed: %s\n", picture.c_str(),
                     error.message().c_str());
    }
}

std::string ProgramName(const platform::ShellLaunch& launch) {
    return std::filesystem::path(launch.program).filename().string();
}

void SeePictureThrough(const std::optional<platform::ShellLaunch>& launch, seconds bound,
                       const std::filesystem::path& picture) {
    if (!launch || !launch->process) {
        Discard(picture);
        std::fprintf(stderr, "quillmoss: graph.png was not drawn: %s\n",
                     launch ? launch->failure.c_str() : "dot was not started");
        return;
    }
    platform::CChildProcess& dot = *launch->process;
    const steady_clock::time_point start = steady_clock::now();
    const steady_clock::time_point deadline = start + bound;
    CProgressNote note;
    while (!dot.WaitFor(
        std::clamp(std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()),
                   milliseconds{0}, kTick))) {
        const steady_clock::time_point now = steady_clock::now();
        if (now >= deadline) {
            dot.Kill();
            Discard(picture);
            note.Clear();
            std::fprintf(stderr,
                         "quillmoss: gave up waiting for %s after %lld s; graph.png was not "
                         "drawn (allow longer with --wait SECONDS)\n",
                         ProgramName(*launch).c_str(), static_cast<long long>(bound.count()));
            return;
        }
        const auto elapsed = std::chrono::duration_cast<seconds>(now - start);
        if (elapsed >= kQuietTime) {
            note.Show(elapsed);
        }
    }
    note.Clear();
    const std::string name = ProgramName(*launch);
    const std::string problem =
        dot.Succeeded() ? CheckPicture(picture, name) : name + " " + dot.DescribeEnd();
    if (!problem.empty()) {
        Discard(picture);
        std::fprintf(stderr, "quillmoss: graph.png was not drawn: %s\n", problem.c_str());
    }
}

}  // namespace

void FinishPicture(const std::optional<platform::ShellLaunch>& launch, seconds bound,
                   const std::filesystem::path& picture) {
    SeePictureThrough(launch, bound, picture);
    // Whole or gone now: a fatal signal from here on must leave it alone.
    platform::RemoveOnFatalSignal("");
}

}  // namespace cli
