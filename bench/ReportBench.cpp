// Speed of the report's stages on one large real file, googletest's gtest.cc (or the file
// named by QUILLMOSS_BENCH_FILE): cleaning, tokens, finding functions, the analysis of
// every function alone, and the whole file with every figure, ccm included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "report/CleanSource.h"
#include "report/FileReport.h"
#include "report/FunctionScanner.h"
#include "report/FunctionValue.h"
#include "report/Tokens.h"

namespace {

const std::string& Text() {
    static const std::string text = [] {
        const char* named = std::getenv("QUILLMOSS_BENCH_FILE");
        std::ifstream file(named != nullptr ? named : "/usr/src/googletest/googletest/src/gtest.cc",
                           std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    return text;
}

void Report(benchmark::State& state, const std::function<void(std::string_view)>& stage) {
    if (Text().empty()) {
        state.SkipWithError("no file to read: set QUILLMOSS_BENCH_FILE");
        return;
    }
    for (auto _ : state) {
        stage(Text());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Text().size()));
}

void BM_CleanSource(benchmark::State& state) {
    Report(state,
           [](std::string_view text) { benchmark::DoNotOptimize(report::CleanSource(text)); });
}

void BM_Tokenize(benchmark::State& state) {
    const std::string code = report::CleanSource(Text()).code;
    Report(state, [&](std::string_view) { benchmark::DoNotOptimize(report::Tokenize(code)); });
}

void BM_ScanFunctions(benchmark::State& state) {
    Report(state,
           [](std::string_view text) { benchmark::DoNotOptimize(report::ScanFunctions(text)); });
}

// The walks on the calling thread's stack: gtest.cc nests nowhere near deep enough to need
// more.
void Direct(std::string_view /*text*/, const std::function<void()>& walk) {
    walk();
}

// The value of every function of the file, its lines cut once: one analysis kept for all
// of them, as each report worker keeps it (kept:1), or a new one for each (kept:0).
void BM_FunctionValues(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    std::vector<std::string_view> functions;
    for (const report::FoundFunction& function : report::ScanFunctions(Text()).functions) {
        functions.push_back(
            Text().substr(function.textBegin, function.textEnd - function.textBegin));
    }
    report::CFunctionAnalysis analysis;
    Report(state, [&](std::string_view) {
        for (const std::string_view lines : functions) {
            if (kept) {
                benchmark::DoNotOptimize(analysis.Value(lines, Direct));
            } else {
                report::CFunctionAnalysis own;
                benchmark::DoNotOptimize(own.Value(lines, Direct));
            }
        }
    });
}

void BM_ReportText(benchmark::State& state) {
    Report(state, [](std::string_view text) {
        benchmark::DoNotOptimize(report::ReportText("gtest.cc", text, {}, Direct));
    });
}

}  // namespace

BENCHMARK(BM_CleanSource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFunctions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FunctionValues)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportText)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
