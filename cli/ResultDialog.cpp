#include "cli/ResultDialog.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/ChildGroups.h"
#include "platform/ChildProcess.h"
#include "platform/FatalSignals.h"
#include "platform/Spawn.h"

namespace cli {
namespace {

constexpr const char* kDialogProgram = "quillmoss-dialog";

void Tell(const std::string& problem) {
    std::fprintf(stderr, "quillmoss: --dialog: %s\n", problem.c_str());
}

std::filesystem::path DialogProgram(std::string& problem) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        problem = "cannot find this program's folder: " + error.message();
        return {};
    }
    std::filesystem::path program = self.parent_path() / kDialogProgram;
    if (!std::filesystem::is_regular_file(program, error)) {
        problem = "there is no " + program.string();
        return {};
    }
    return program;
}

}  // namespace

DialogRequest ValueDialog(std::int32_t value, const std::string& png) {
    return DialogRequest{std::to_string(value), png};
}

DialogRequest SelectFunctionMessage(const std::string& png) {
    return DialogRequest{"--select-function", png};
}

void ShowDialog(const DialogRequest& request) {
    std::string problem;
    const std::filesystem::path program = DialogProgram(problem);
    if (program.empty()) {
        Tell(problem);
        return;
    }
    std::vector<std::string> arguments;
    if (!request.png.empty()) {
        arguments = {"--png", request.png};
    }
    arguments.push_back(request.what);

    std::unique_ptr<platform::CChildProcess> dialog;
    {
        // A fatal signal that comes while the dialog starts waits until its group is
        // guarded, so that the handler ends it with this command.
        const platform::CFatalSignalsHeld held;
        pid_t pid = 0;
        const int error =
            platform::SpawnProgram(program, arguments, {}, false, held.Previous(), pid);
        if (error != 0) {
            Tell(program.string() +
                 " could not be started: " + std::generic_category().message(error));
            return;
        }
        const bool guarded = platform::GuardingChildGroups();
        if (guarded && !platform::GuardGroup(pid)) {
            platform::EndGroup(pid);
            Tell("too many programs are running to watch another");
            return;
        }
        dialog = std::make_unique<platform::CChildProcess>(pid, guarded);
    }
    // The user takes as long as the user takes.
    while (!dialog->WaitFor(std::chrono::hours(1))) {
    }
    // The dialog program tells its own failures; only an end it could not tell is told here.
    const std::string end = dialog->DescribeEnd();
    if (!dialog->Succeeded() && end.rfind("exited", 0) != 0) {
        Tell(std::string(kDialogProgram) + " " + end);
    }
}

}  // namespace cli
