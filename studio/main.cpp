// quillmoss-studio: the simulated IDE that loads the add-in and runs its command.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <system_error>

#include "platform/atl/Module.h"
#include "platform/kernel/Modules.h"
#include "studio/Options.h"
#include "studio/Script.h"
#include "studio/Studio.h"

// The program's module object: the studio's COM objects lock it while they live.
CComModule _Module;  // NOLINT(bugprone-reserved-identifier): the name the templates use

namespace {

// One failed operation is enough for this code, even if the rest of the run succeeded; unusable
// options give the other.
constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;

void Tell(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    // Output to a pipe or file is buffered in blocks; flushing shows each line at once and keeps
    // it if the process dies later.
    std::fflush(stdout);
}

// Paths given on the command line name files from where the studio was started, before
// --out makes DIR the working directory.
std::string Absolute(const std::string& path) {
    // An empty path means the option was not given and "-" means standard input; made absolute,
    // both would turn into file names.
    if (path.empty() || path == "-") {
        return path;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // A path that cannot be resolved is passed on as given.
    return error ? path : absolute.string();
}

// Feeds the input to the studio line by line, counting from 1 for the error messages. A failed
// line does not stop it; only "quit" does, and then it returns false.
bool RunScript(studio::CStudio& ide, std::istream& input, bool* failed) {
    std::string line;
    for (int number = 1; std::getline(input, line); ++number) {
        if (!ide.RunScriptLine(line, number, failed)) {
            return false;
        }
    }
    return true;
}

// Takes the options by value because it rewrites their paths. The order is fixed: register before
// loading, open before selecting, and both before the command and the script run.
int Run(studio::Options options) {
    options.registerModule = Absolute(options.registerModule);
    options.file = Absolute(options.file);
    options.script = Absolute(options.script);
    options.snapshots = Absolute(options.snapshots);
    if (!options.snapshots.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.snapshots, error);
        if (error) {
            Tell("error: --snapshots '" + options.snapshots + "': " + error.message());
            return kExitFault;
        }
    }
    // Drive C: of the add-in's run is the working directory, as in quillmoss.
    if (!options.outDirectory.empty()) {
        std::error_code error;
        // The directory must exist already: unlike the one for snapshots, it is not created.
        std::filesystem::current_path(options.outDirectory, error);
        if (error) {
            Tell("error: --out '" + options.outDirectory + "': " + error.message());
            return kExitFault;
        }
    }

    bool failed = false;
    // Notes a failure and lets the run go on, so later steps still happen and the exit code tells
    // of it at the end. Only a failed Start returns at once.
    const auto report = [&failed](const std::string& problem) {
        if (!problem.empty()) {
            Tell("error: " + problem);
            failed = true;
        }
    };
    studio::StudioSetup setup;
    setup.snapshots = options.snapshots;
    setup.addIn = options.addIn;
    setup.debugger = !options.noDebugger;
    studio::CStudio ide(Tell, setup);
    if (const std::string problem = ide.Start(); !problem.empty()) {
        report(problem);
        return kExitFault;
    }
    if (!options.registerModule.empty()) {
        report(ide.Register(options.registerModule));
    }
    report(ide.Load(options.addIn));
    if (!options.file.empty()) {
        const std::string problem = ide.OpenFile(options.file);
        report(problem);
        // A selection makes sense only in a file that opened. If both kinds are asked for, the
        // line span wins.
        if (problem.empty() && options.select) {
            report(ide.SelectLines(options.select->first, options.select->last));
        } else if (problem.empty() && options.selectAll) {
            report(ide.SelectAll());
        }
    }
    if (!options.run.empty()) {
        report(ide.Run(options.run));
    }
    // Without a command and a script, the script is read from standard input; a command alone
    // reads none. With both, the command runs first.
    if (!options.script.empty() || options.run.empty()) {
        if (options.script.empty() || options.script == "-") {
            RunScript(ide, std::cin, &failed);
        } else {
            std::ifstream script(options.script);
            if (!script) {
                report("cannot open the script '" + options.script + "'");
            } else {
                RunScript(ide, script, &failed);
            }
        }
    }
    // Unloading here, not in the destructor, lets a problem reach the exit code; the destructor
    // could only tell it.
    if (ide.AddIn().IsLoaded()) {
        report(ide.Unload(true));
    }
    return failed ? kExitFault : 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::AttachLinkedModules();
    const std::span<const char* const> command(argv, static_cast<std::size_t>(argc));
    const studio::ParseResult parsed =
        studio::ParseOptions(command.subspan(command.empty() ? 0 : 1));
    if (!parsed.error.empty()) {
        std::fprintf(stderr,
                     "quillmoss-studio: %s\nTry 'quillmoss-studio --help' for more "
                     "information.\n",
                     parsed.error.c_str());
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::fputs(studio::FormatUsage().c_str(), stdout);
        return 0;
    }
    try {
        // By the time an exception is caught here, unwinding has already destroyed the studio
        // inside Run.
        return Run(parsed.options);
    } catch (const std::exception& exception) {
        Tell(std::string("error: ") + exception.what());
        return kExitFault;
    }
}
