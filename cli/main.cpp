// quillmoss: the command-line front end of the analysis run.
#include <malloc.h>
#include <cstdint>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <system_error>

#include "cli/InputFile.h"
#include "cli/LayoutWarning.h"
#include "cli/LineSelection.h"
#include "cli/Options.h"
#include "cli/OutputDirectory.h"
#include "cli/PictureWait.h"
#include "cli/ResultDialog.h"
#include "cli/ValueReport.h"
#include "host/Commands.h"
#include "platform/ChildGroups.h"
#include "platform/Drives.h"
#include "platform/FatalSignals.h"
#include "platform/OutputFiles.h"
#include "platform/Shell.h"

namespace {

constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;
constexpr int kExitValueNotShown = 3;

// Files this large are worth a word before they are written: a deeply nested function can
// make gigabytes of tree.txt.
constexpr std::uint64_t kLargeFiles = 100'000'000;

int Fail(const std::string& message) {
    std::fprintf(stderr, "quillmoss: %s\n", message.c_str());
    return kExitBadInput;
}

std::string DescribeLines(const cli::LineRange& range) {
    return "--lines " + std::to_string(range.first) + "-" + std::to_string(range.last);
}

// --dialog on the display, --dialog-png into its file; both when both are asked for.
template <class MakeRequest>
void ShowDialogs(const cli::Options& options, const MakeRequest& request) {
    if (!options.dialogPng.empty()) {
        cli::ShowDialog(request(options.dialogPng));
    }
    if (options.dialog) {
        cli::ShowDialog(request(""));
    }
}

// Everything is checked before the run, which is the first to write into DIR.
int Run(const cli::Options& options) {
    const std::filesystem::path given = options.outDirectory.empty() ? "." : options.outDirectory;
    if (const std::string problem = cli::CheckOutputDirectory(given); !problem.empty()) {
        return Fail(problem);
    }
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::absolute(given, error);
    if (error) {
        return Fail("--out '" + given.string() + "': " + error.message());
    }
    if (options.lines) {
        if (const std::string problem = cli::CheckLineRange(*options.lines); !problem.empty()) {
            return Fail(DescribeLines(*options.lines) + ": " + problem);
        }
    }

    std::string bytes;
    std::string readError;
    if (!cli::ReadInput(options.input, bytes, readError)) {
        return Fail(readError);
    }
    std::string_view text = bytes;
    if (options.lines) {
        const std::optional<std::string_view> selected = cli::SelectLines(text, *options.lines);
        if (!selected) {
            return Fail(DescribeLines(*options.lines) + ": " + cli::DescribeInput(options.input) +
                        " has " + std::to_string(cli::CountLines(text)) + " lines");
        }
        text = *selected;
    }
    if (text.empty()) {
        ShowDialogs(options,
                    [&](const std::string& png) { return cli::SelectFunctionMessage(png); });
        return Fail("Select a function");
    }
    constexpr std::int32_t kLongest = std::numeric_limits<std::int32_t>::max();
    if (text.size() > static_cast<std::size_t>(kLongest)) {
        return Fail("the text is " + std::to_string(text.size()) + " bytes long; at most " +
                    std::to_string(kLongest) + " can be analysed");
    }

    cli::CDirectoryLock lock;
    if (const std::string problem = lock.Acquire(
            directory,
            [] {
                std::fputs("quillmoss: waiting for another run into the same directory\n", stderr);
            });
        !problem.empty()) {
        return Fail(problem);
    }
    platform::MapDrive('C', directory);
    platform::SetCurrentDrive('C');
    platform::AllowShellExecute(!options.noPicture);
    AnalysisSettings settings;
    settings.writeDumps = !options.noDumps;
    settings.beforeWriting = [](std::uint64_t size) {
        if (size > kLargeFiles) {
            std::fprintf(stderr,
                         "quillmoss: the files of this run take %s; --no-dumps leaves out "
                         "nodes.txt and tree.txt\n",
                         platform::FormatBytes(size).c_str());
        }
    };
    // Until the run's files are in place, graph.png is the earlier run's, and whole. A path
    // too long to be kept for the signal handler never gets this far: the files in its
    // directory could not have been created.
    const std::filesystem::path picture = directory / "graph.png";
    settings.filesInPlace = [&](const GraphShape& shape) {
        if (options.noPicture) {
            return;
        }
        platform::RemoveOnFatalSignal(picture.native());
        if (const std::string warning = cli::LayoutWarning(shape, options.fastLayout);
            !warning.empty()) {
            std::fprintf(stderr, "quillmoss: %s\n", warning.c_str());
        }
    };
    if (options.fastLayout) {
        settings.rendererOptions = "-Gnslimit=10";
    }
    const bool colour = cli::ShouldColourValue();
    const std::string failure = RunAnalysis(
        text.data(), static_cast<std::int32_t>(text.size()),
        [&](std::int32_t value) {
            cli::PrintValue(value, colour);
            ShowDialogs(options,
                        [&](const std::string& png) { return cli::ValueDialog(value, png); });
        },
        settings);
    if (!failure.empty()) {
        return Fail(failure);
    }
    if (!options.noPicture) {
        cli::FinishPicture(platform::LastShellLaunch(), std::chrono::seconds(options.waitSeconds),
                           picture);
    }

    if (std::ferror(stdout) != 0) {
        Fail("the value could not be written to standard output; the files were written");
        return kExitValueNotShown;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // One malloc arena: the walk threads of long functions would otherwise each map one
    // of their own, and the run is one thread at a time anyway.
    mallopt(M_ARENA_MAX, 1);
    platform::GuardChildGroups(true);
    platform::InstallFatalSignalHandlers();
    platform::AddFatalSignalHook(platform::RemoveUnfinishedOutputFiles);
    const std::span<const char* const> command(argv, static_cast<std::size_t>(argc));
    const cli::ParseResult parsed = cli::ParseOptions(command.subspan(command.empty() ? 0 : 1));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quillmoss: %s\nTry 'quillmoss --help' for more information.\n",
                     parsed.error.c_str());
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::fputs(cli::FormatUsage().c_str(), stdout);
        return 0;
    }
    try {
        return Run(parsed.options);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& exception) {
        return Fail(exception.what());
    }
}
