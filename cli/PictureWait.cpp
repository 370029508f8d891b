#include "cli/PictureWait.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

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
    explicit CProgressNote(std::string pictures)
        : m_terminal(isatty(STDERR_FILENO) == 1), m_pictures(std::move(pictures)) {}
    ~CProgressNote() { Clear(); }
    CProgressNote(const CProgressNote&) = delete;
    CProgressNote& operator=(const CProgressNote&) = delete;

    void Show(seconds elapsed) {
        if (m_terminal) {
            if (!m_shown || elapsed != m_shownElapsed) {
                std::fprintf(stderr, "\rquillmoss: dot is drawing %s... %lld s", m_pictures.c_str(),
                             static_cast<long long>(elapsed.count()));
                std::fflush(stderr);
            }
        } else if (!m_shown) {
            std::fprintf(stderr, "quillmoss: dot is drawing %s; large graphs can take minutes\n",
                         m_pictures.c_str());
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
    const std::string m_pictures;
    bool m_shown = false;
    seconds m_shownElapsed{0};
};

// Removes what is left of a picture that was not drawn, says why it was not, and says so
// when it cannot be removed.
void Discard(const std::filesystem::path& picture, const std::string& why) {
    std::fprintf(stderr, "quillmoss: %s was not drawn: %s\n", picture.filename().c_str(),
                 why.c_str());
    std::error_code error;
    if (!std::filesystem::remove(picture, error) && error) {  // absent already is fine
        std::fprintf(stderr, "quillmoss: %s could not be removed: %s\n", picture.c_str(),
                     error.message().c_str());
    }
}

void DiscardAll(const std::vector<std::filesystem::path>& pictures, const std::string& why) {
    for (const std::filesystem::path& picture : pictures) {
        Discard(picture, why);
    }
}

// "graph.png", "flow.svg and flow.png".
std::string Names(const std::vector<std::filesystem::path>& pictures) {
    std::string names;
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        names += index == 0 ? "" : index + 1 == pictures.size() ? " and " : ", ";
        names += pictures[index].filename().string();
    }
    return names;
}

std::string ProgramName(const platform::ShellLaunch& launch) {
    return std::filesystem::path(launch.program).filename().string();
}

}  // namespace

void FinishPictures(const std::optional<platform::ShellLaunch>& launch,
                    steady_clock::time_point deadline, seconds bound,
                    const std::vector<std::filesystem::path>& pictures) {
    if (!launch || !launch->process) {
        DiscardAll(pictures, launch ? launch->failure : "dot was not started");
        return;
    }
    platform::CChildProcess& dot = *launch->process;
    const steady_clock::time_point start = steady_clock::now();
    CProgressNote note(Names(pictures));
    while (!dot.WaitFor(
        std::clamp(std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()),
                   milliseconds{0}, kTick))) {
        const steady_clock::time_point now = steady_clock::now();
        if (now >= deadline) {
            dot.Kill();
            note.Clear();
            DiscardAll(pictures, "gave up waiting for " + ProgramName(*launch) + " after " +
                                     std::to_string(bound.count()) +
                                     " s (allow longer with --wait SECONDS)");
            return;
        }
        const auto elapsed = std::chrono::duration_cast<seconds>(now - start);
        if (elapsed >= kQuietTime) {
            note.Show(elapsed);
        }
    }
    note.Clear();
    const std::string name = ProgramName(*launch);
    for (const std::filesystem::path& picture : pictures) {
        const std::string problem =
            dot.Succeeded() ? CheckPicture(picture, name) : name + " " + dot.DescribeEnd();
        if (!problem.empty()) {
            Discard(picture, problem);
        }
    }
}

}  // namespace cli
