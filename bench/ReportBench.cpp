// Speed of the report's stages on one large real file, googletest's gtest.cc (or the file
// named by QUILLMOSS_BENCH_FILE): cleaning, tokens, finding functions, and the whole file
// with every figure, ccm included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "report/CleanSource.h"
#include "report/FileReport.h"
#include "report/FunctionScanner.h"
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

void BM_ReportText(benchmark::State& state) {
    const report::StackRunner direct = [](std::string_view, const std::function<void()>& walk) {
        walk();
    };
    Report(state, [&](std::string_view text) {
        benchmark::DoNotOptimize(report::ReportText("gtest.cc", text, {}, direct));
    });
}

}  // namespace

BENCHMARK(BM_CleanSource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFunctions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportText)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
