// quillmoss: the command-line front end of the analysis run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "cli/FunctionPick.h"
#include "cli/HeapBlocks.h"
#include "cli/InputFile.h"
#include "cli/LayoutWarning.h"
#include "cli/LineSelection.h"
#include "cli/Options.h"
#include "cli/OutputDirectory.h"
#include "cli/PictureWait.h"
#include "cli/ReportOptions.h"
#include "cli/ReportRun.h"
#include "cli/ResultDialog.h"
#include "cli/ValueReport.h"
#include "host/Commands.h"
#include "platform/ChildGroups.h"
#include "platform/Drives.h"
#include "platform/FatalSignals.h"
#include "platform/OutputFiles.h"
#include "platform/Shell.h"

namespace {

// RunReport's status leaves main unchanged, so in report mode 1 can also mean a function above a
// threshold, not only a failure told by Fail.
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;
constexpr int kExitValueNotShown = 3;

// Files this large are worth a word before they are written: a deeply nested function can
// make gigabytes of tree.txt.
constexpr std::uint64_t kLargeFiles = 100'000'000;

// Returns the status so that a caller can tell the problem and leave in one statement; the last
// check in Run drops it and returns its own.
int Fail(const std::string& message) {
    std::fprintf(stderr, "quillmoss: %s\n", message.c_str());
    return kExitBadInput;
}

// The file's line where the analysed text starts, for the labelled graph's links.
std::int32_t FirstLineOf(const cli::LineRange& range) {
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(range.first, std::numeric_limits<std::int32_t>::max()));
}

std::vector<std::string> Natives(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> natives;
    natives.reserve(paths.size());
    for (const std::filesystem::path& path : paths) {
        natives.push_back(path.native());
    }
    return natives;
}

std::string DescribeLines(const cli::LineRange& range) {
    return "--lines " + std::to_string(range.first) + "-" + std::to_string(range.last);
}

// --dialog on the display, --dialog-png into its file; both when both are asked for.
template <class MakeRequest>
void ShowDialogs(const cli::Options& options, const MakeRequest& request) {
    // The file is painted first, because the dialog on the display holds this command until the
    // user closes it.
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
    // The absolute path is used from here on for the lock, the drive and the pictures, so they all
    // mean the same directory.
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
    // A view into `bytes`, which must stay unchanged until RunAnalysis has returned; the
    // selections below only narrow the view.
    std::string_view text = bytes;
    LabelledSettings labelled{options.labelled, options.labelledPng, "", 1};
    // A picked function goes before --lines, and a line number before a function name: with both
    // given, the name is not looked at.
    if (!options.function.empty() || options.line) {
        const std::string input = cli::DescribeInput(options.input);
        const cli::FunctionPick pick = options.line
                                           ? cli::PickFunctionAt(text, *options.line, input)
                                           : cli::PickFunctionNamed(text, options.function, input);
        if (!pick.error.empty()) {
            return Fail(pick.error);
        }
        std::fprintf(stderr, "quillmoss: %s, lines %llu-%llu\n", pick.name.c_str(),
                     static_cast<unsigned long long>(pick.lines.first),
                     static_cast<unsigned long long>(pick.lines.last));
        text = *cli::SelectLines(text, pick.lines);
        labelled.functionName = pick.name;
        labelled.firstLine = FirstLineOf(pick.lines);
    } else if (options.lines) {
        // No value is an error of the range; a selection that exists but is empty goes on to the
        // check for empty text below.
        const std::optional<std::string_view> selected = cli::SelectLines(text, *options.lines);
        if (!selected) {
            return Fail(DescribeLines(*options.lines) + ": " + cli::DescribeInput(options.input) +
                        " has " + std::to_string(cli::CountLines(text)) + " lines");
        }
        text = *selected;
        labelled.firstLine = FirstLineOf(*options.lines);
    }
    // Reached by an empty input as well as an empty selection. The message goes to the dialogs
    // asked for and to standard error, and the exit status is 1; the directory has not been locked
    // yet.
    if (text.empty()) {
        ShowDialogs(options,
                    [&](const std::string& png) { return cli::SelectFunctionMessage(png); });
        return Fail("Select a function");
    }
    // RunAnalysis takes the length as a signed 32-bit number, so this check must come before the
    // cast there: 2,147,483,648 bytes would turn negative.
    constexpr std::int32_t kLongest = std::numeric_limits<std::int32_t>::max();
    if (text.size() > static_cast<std::size_t>(kLongest)) {
        return Fail("the text is " + std::to_string(text.size()) + " bytes long; at most " +
                    std::to_string(kLongest) + " can be analysed");
    }

    // Declared at this level so that the lock object lives until Run returns, past the analysis
    // and the wait for the pictures.
    cli::CDirectoryLock lock;
    if (const std::string problem = lock.Acquire(
            directory,
            [] {
                std::fputs("quillmoss: waiting for another run into the same directory\n", stderr);
            });
        !problem.empty()) {
        return Fail(problem);
    }
    // RunAnalysis is handed no output path below; the directory is tied to drive C, made the
    // current one, before the run starts.
    platform::MapDrive('C', directory);
    platform::SetCurrentDrive('C');
    platform::AllowShellExecute(!options.noPicture);
    AnalysisSettings settings;
    settings.writeDumps = !options.noDumps;
    settings.labelled = labelled;
    settings.beforeWritingOver = kLargeFiles;
    settings.beforeWriting = [](std::uint64_t size) {
        if (size > kLargeFiles) {
            std::fprintf(stderr,
                         "quillmoss: the files of this run take %s; --no-dumps leaves out "
                         "nodes.txt and tree.txt\n",
                         platform::FormatBytes(size).c_str());
        }
    };
    // Until the run's files are in place, the pictures are the earlier run's, and whole. A
    // path too long to be kept for the signal handler never gets this far: the files in its
    // directory could not have been created.
    const std::filesystem::path picture = directory / "graph.png";
    std::vector<std::filesystem::path> labelledPictures;
    if (options.labelled) {
        labelledPictures.push_back(directory / "flow.svg");
        if (options.labelledPng) {
            labelledPictures.push_back(directory / "flow.png");
        }
    }
    // The callbacks hold references to locals of Run, such as the picture paths, so these must be
    // declared before RunAnalysis is called and outlive it.
    settings.filesInPlace = [&](const GraphShape& shape) {
        if (options.noPicture) {
            return;
        }
        // With both labelled options the list is graph.png, flow.svg, flow.png: what the renderers
        // are about to draw, and what a fatal signal would leave half drawn.
        std::vector<std::string> drawn = Natives(labelledPictures);
        drawn.insert(drawn.begin(), picture.native());
        platform::RemoveOnFatalSignal(drawn);
        if (const std::string warning = cli::LayoutWarning(shape, options.fastLayout);
            !warning.empty()) {
            std::fprintf(stderr, "quillmoss: %s\n", warning.c_str());
        }
    };
    // Each stays empty when its renderer was never started; FinishPictures is handed that too.
    std::optional<platform::ShellLaunch> pictureLaunch;
    std::optional<platform::ShellLaunch> labelledLaunch;
    // The launch is fetched inside the callback, since a later start would take its place as the
    // last one. Every name but flow.dot counts as the main graph.
    settings.rendererStarted = [&](const std::string& dotFile) {
        (dotFile == "flow.dot" ? labelledLaunch : pictureLaunch) = platform::LastShellLaunch();
    };
    if (options.fastLayout) {
        settings.rendererOptions = "-Gnslimit=10";
    }
    const bool colour = cli::ShouldColourValue();
    // The value is printed and flushed before a dialog opens, so it can be read while the dialog
    // waits. The callback returns only when the dialogs are closed.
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
        // One bound for both renderers, which draw at the same time.
        const std::chrono::seconds bound(options.waitSeconds);
        // The clock starts after RunAnalysis has returned. With a bound of 60 seconds, a main
        // graph that takes 50 leaves 10 for the labelled one.
        const auto deadline = std::chrono::steady_clock::now() + bound;
        cli::FinishPictures(pictureLaunch, deadline, bound, {picture});
        if (options.labelled) {
            // The main graph is finished, so the list is replaced by one without it: a fatal
            // signal during the second wait must not remove graph.png.
            platform::RemoveOnFatalSignal(Natives(labelledPictures));
            cli::FinishPictures(labelledLaunch, deadline, bound, labelledPictures);
        }
        // Whole or gone now: a fatal signal from here on must leave them alone.
        platform::RemoveOnFatalSignal({});
    }

    // PrintValue does not report a failed write, but the stream keeps its error mark, so a failure
    // during the run still shows here. The status of Fail is dropped for 3, which tells a lost
    // value from a failed run.
    if (std::ferror(stdout) != 0) {
        Fail("the value could not be written to standard output; the files were written");
        return kExitValueNotShown;
    }
    return 0;
}

// Handles report mode from its arguments to the exit status: 2 for a malformed command line, 0
// after the help text, otherwise what RunReport returns, or 1 when it throws.
int Report(std::span<const char* const> arguments) {
    const cli::ReportParseResult parsed = cli::ParseReportOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr,
                     "quillmoss: %s\nTry 'quillmoss --report --help' for more information.\n",
                     parsed.error.c_str());
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::fputs(cli::FormatReportUsage().c_str(), stdout);
        return 0;
    }
    try {
        return cli::RunReport(parsed.options);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& exception) {
        return Fail(exception.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<const char* const> command(argv, static_cast<std::size_t>(argc));
    // An empty command, argc being 0, has no program name to skip; an offset of 1 would then lie
    // outside the span, which is undefined.
    const std::span<const char* const> arguments = command.subspan(command.empty() ? 0 : 1);
    // The report starts no renderer and writes no files.
    if (cli::AsksForReport(arguments)) {
        // Leaves before the heap, signal and child group set-up below, which therefore applies to
        // the analysis run only.
        return Report(arguments);
    }
    // So that the graph builder takes the pages that the parser's line list leaves: on a
    // function of 30,000 lines, 240 page faults fewer.
    cli::KeepBlocksOnHeap();
    // ShowDialog asks whether groups are guarded and registers its dialog only if they are, so
    // this must be on before Run for a fatal signal to end an open dialog as well.
    platform::GuardChildGroups(true);
    platform::InstallFatalSignalHandlers();
    platform::AddFatalSignalHook(platform::RemoveUnfinishedOutputFiles);
    const cli::ParseResult parsed = cli::ParseOptions(arguments);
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
        // Caught here, an exception unwinds Run and destroys its locals, the lock among them; with
        // no handler, the language lets the program end without that.
        return Run(parsed.options);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& exception) {
        return Fail(exception.what());
    }
}
