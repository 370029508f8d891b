#include "cli/DotDrawer.h"

#include <pthread.h>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Spawn.h"

namespace cli {
namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// The SVG document dot wrote at `path`, or empty when there is none or it was cut short.
std::string ReadSvg(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t end = svg.rfind("</svg>");
    return end != std::string::npos && svg.find_first_not_of(" \n", end + 6) == std::string::npos
               ? svg
               : std::string();
}

// Runs `program` with `arguments`; why it did not end well, or empty.
std::string RunDot(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   std::chrono::seconds bound) {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    pid_t pid = 0;
    if (const int error = platform::SpawnProgram(program, arguments, {}, true, mask, pid);
        error != 0) {
        return program.filename().string() +
               " could not be started: " + std::generic_category().message(error);
    }
    platform::CChildProcess dot(pid, false);
    if (!dot.WaitFor(bound)) {
        dot.Kill();
        return "dot did not finish within " + std::to_string(bound.count()) + " s";
    }
    return dot.Succeeded() ? std::string() : "dot " + dot.DescribeEnd();
}

}  // namespace

report::GraphDrawer DotDrawer(std::filesystem::path program, std::filesystem::path scratch,
                              std::chrono::seconds bound) {
    auto batches = std::make_shared<std::atomic<unsigned>>(0);
    return [program = std::move(program), scratch = std::move(scratch), bound, batches](
               const std::vector<std::string>& dots, bool fastLayout) {
        const std::string batch = std::to_string((*batches)++);
        std::vector<report::DrawnGraph> drawn(dots.size());
        std::vector<std::filesystem::path> inputs(dots.size());
        std::vector<std::string> arguments{"-Tsvg", "-O"};
        if (fastLayout) {
            arguments.emplace_back("-Gnslimit=10");
        }
        for (std::size_t graph = 0; graph < dots.size(); ++graph) {
            inputs[graph] = scratch / ("graph" + batch + "-" + std::to_string(graph) + ".dot");
            if (WriteText(inputs[graph], dots[graph])) {
                arguments.push_back(inputs[graph].string());
            } else {
                drawn[graph].problem = "cannot write " + inputs[graph].string();
            }
        }
        const std::string ended = RunDot(program, arguments, bound);
        for (std::size_t graph = 0; graph < dots.size(); ++graph) {
            std::filesystem::path svg = inputs[graph];
            svg += ".svg";
            if (drawn[graph].problem.empty()) {
                drawn[graph].svg = ReadSvg(svg);
                if (drawn[graph].svg.empty()) {
                    drawn[graph].problem = ended.empty() ? "dot wrote no whole SVG picture" : ended;
                }
            }
            std::error_code error;
            std::filesystem::remove(inputs[graph], error);
            std::filesystem::remove(svg, error);
        }
        return drawn;
    };
}

}  // namespace cli
