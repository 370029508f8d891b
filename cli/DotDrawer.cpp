#include "cli/DotDrawer.h"

#include <pthread.h>
#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Spawn.h"

namespace cli {
namespace {

bool WriteText(const std::filesystem::path& path, const std::vector<std::string>& texts) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& text : texts) {
        out << text;
    }
    out.close();
    return static_cast<bool>(out);
}

// dot names the graph's group "graph0" in the first picture it draws and "page0,1_graph0"
// in those after it: each picture is given the name it has drawn alone, so that a page
// does not depend on where its graph fell in a batch.
void NameAsAlone(std::string& svg) {
    constexpr std::string_view kGroup = "<g id=\"";
    const std::size_t group = svg.find(kGroup);
    const std::size_t id = group + kGroup.size();
    const std::size_t end = group == std::string::npos ? group : svg.find('"', id);
    if (end == std::string::npos) {
        return;
    }
    const std::string_view name = std::string_view(svg).substr(id, end - id);
    if (name.starts_with("page") && name.ends_with("_graph0")) {
        svg.replace(id, name.size(), "graph0");
    }
}

// The whole SVG documents that dot wrote one after the other into `path`, in order; one
// cut short by a dot that was stopped is left out.
std::vector<std::string> ReadSvgs(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> svgs;
    constexpr std::string_view kEnd = "</svg>";
    std::size_t start = 0;
    for (std::size_t end = text.find(kEnd); end != std::string::npos;
         end = text.find(kEnd, start)) {
        svgs.push_back(text.substr(start, end + kEnd.size() - start));
        NameAsAlone(svgs.back());
        start = text.find('<', end + kEnd.size());
        if (start == std::string::npos) {
            break;
        }
    }
    return svgs;
}

// Runs `program` with `arguments`, its standard output into `output`; why it did not end
// well, or empty.
std::string RunDot(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& output, std::chrono::seconds bound) {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    pid_t pid = 0;
    if (const int error = platform::SpawnProgram(program, arguments, {}, true, mask, pid, output);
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
        // One file holds every graph of the batch, and dot writes their pictures one after
        // the other to its standard output, one file too: few names are made and removed in
        // the folder all workers share. (dot's -o takes only the first of several graphs.)
        const std::string batch = "graphs" + std::to_string((*batches)++);
        const std::filesystem::path input = scratch / (batch + ".dot");
        const std::filesystem::path output = scratch / (batch + ".svg");
        std::vector<report::DrawnGraph> drawn(dots.size());
        std::string ended;
        if (WriteText(input, dots)) {
            std::vector<std::string> arguments{"-Tsvg"};
            if (fastLayout) {
                arguments.emplace_back("-Gnslimit=10");
            }
            arguments.push_back(input.string());
            ended = RunDot(program, arguments, output, bound);
            std::vector<std::string> svgs = ReadSvgs(output);
            for (std::size_t graph = 0; graph < svgs.size() && graph < drawn.size(); ++graph) {
                drawn[graph].svg = std::move(svgs[graph]);
            }
        } else {
            ended = "cannot write " + input.string();
        }
        for (report::DrawnGraph& graph : drawn) {
            if (graph.svg.empty()) {
                graph.problem = ended.empty() ? "dot wrote no whole SVG picture" : ended;
            }
        }
        std::error_code error;
        std::filesystem::remove(input, error);
        std::filesystem::remove(output, error);
        return drawn;
    };
}

}  // namespace cli
