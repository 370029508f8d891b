// Time per line of each analysis stage, on generated functions of 10^2 to 10^5 lines
// nested 1 to 1000 deep, and of the whole analysis at 10,000 levels.
//
// Each benchmark times only its own stage (manual time): the stages before it run
// untimed to set it up. The walks run on a stack sized as a run sizes it, and the
// clock runs inside that stack's thread, so thread start-up is not counted. Writers
// write to a stream that discards its bytes: the dumps of deep functions are mostly
// indentation and would otherwise measure memory growth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "analysis/Node.h"
#include "analysis/Parser.h"
#include "graph/GraphBuilder.h"
#include "host/WalkStack.h"
#include "output/FileGenerator.h"
#include "output/GraphPreparator.h"
#include "platform/Stack.h"

namespace {

// --- Generated functions -------------------------------------------------------------

// The lines that open one level of nesting and the lines that close it.
struct Level {
    std::string_view open;
    std::string_view close;
};

// The levels cycle through these, so a deep block holds every kind of construct.
constexpr std::array<Level, 3> kLevels = {{
    {"if (a > b)\n{\n", "}\n"},
    {"while (b < c)\n{\n", "}\n"},
    {"switch (c)\n{\ncase 1:\n{\n", "}\n}\n"},
}};
constexpr std::string_view kStatement = "a = a + 1;\n";
constexpr std::string_view kHeader = "int Generated(int a, int b, int c)\n{\n";
constexpr std::string_view kFooter = "return a;\n}\n";

std::int64_t CountLines(std::string_view text) {
    return std::count(text.begin(), text.end(), '\n');
}

// One block nested `depth` levels deep around a statement.
std::string NestedBlock(std::int64_t depth) {
    std::string open;
    std::string close;
    for (std::int64_t level = 0; level < depth; ++level) {
        const Level& kind = kLevels[static_cast<std::size_t>(level) % kLevels.size()];
        open += kind.open;
        close.insert(0, kind.close);
    }
    return open + std::string(kStatement) + close;
}

// A function of exactly `lines` lines: the block repeated while it fits, then plain
// statements. Depth 0 gives plain statements only.
std::string GenerateFunction(std::int64_t lines, std::int64_t depth) {
    const std::string block = depth > 0 ? NestedBlock(depth) : std::string();
    const std::int64_t blockLines = CountLines(block);
    std::string text(kHeader);
    std::int64_t left = lines - CountLines(kHeader) - CountLines(kFooter);
    while (blockLines > 0 && left >= blockLines) {
        text += block;
        left -= blockLines;
    }
    for (; left > 0; --left) {
        text += kStatement;
    }
    return text + std::string(kFooter);
}

// --- Helpers -------------------------------------------------------------------------

std::size_t StackFor(std::int64_t lines) {
    return WalkStackForLines(static_cast<std::size_t>(lines) + 1);
}

// Discards what is written, counting the bytes.
class CNullBuffer : public std::streambuf {
public:
    std::int64_t Bytes() const { return m_bytes; }

protected:
    int_type overflow(int_type c) override {
        ++m_bytes;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char_type*, std::streamsize count) override {
        m_bytes += count;
        return count;
    }

private:
    std::int64_t m_bytes = 0;
};

using Clock = std::chrono::steady_clock;

double SecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times `work` on the walks' stack.
double SecondsOnStack(std::int64_t lines, const std::function<void()>& work) {
    double seconds = 0;
    platform::RunWithStack(StackFor(lines), [&] { seconds = SecondsOf(work); });
    return seconds;
}

void Parse(const std::string& text, std::int64_t lines) {
    CParser parser;
    platform::RunWithStack(StackFor(lines),
                           [&] { parser.Parse(text, static_cast<std::int32_t>(text.size())); });
}

void Build(std::int64_t lines) {
    CGraphBuilder builder;
    platform::RunWithStack(StackFor(lines), [&] { builder.Build(); });
}

void SetCounters(benchmark::State& state, std::int64_t lines) {
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["lines"] = static_cast<double>(lines);
}

// --- Stages --------------------------------------------------------------------------

// Line preparation and the walk. With depth 0 the text has no construct, so the walk
// has nearly nothing to do and the figure is close to line preparation alone.
void BM_Parse(benchmark::State& state) {
    const std::int64_t lines = state.range(0);
    const std::string text = GenerateFunction(lines, state.range(1));
    for (auto _ : state) {
        ReleaseNodeList();
        CParser parser;
        state.SetIterationTime(SecondsOnStack(
            lines, [&] { parser.Parse(text, static_cast<std::int32_t>(text.size())); }));
        benchmark::DoNotOptimize(GetNodeList()->size());
    }
    ReleaseNodeList();
    SetCounters(state, lines);
}

void BM_BuildAndComplexity(benchmark::State& state) {
    const std::int64_t lines = state.range(0);
    const std::string text = GenerateFunction(lines, state.range(1));
    for (auto _ : state) {
        ReleaseNodeList();
        Parse(text, lines);
        CGraphBuilder builder;
        std::int32_t value = 0;
        state.SetIterationTime(SecondsOnStack(lines, [&] {
            builder.Build();
            value = builder.GetComplexity();
        }));
        benchmark::DoNotOptimize(value);
    }
    ReleaseNodeList();
    SetCounters(state, lines);
}

// The dumps only read the list, so one list serves every iteration.
template <void (CGraphPreparator::*kWrite)(std::ostream&) const, bool kBuilt>
void BM_Dump(benchmark::State& state) {
    const std::int64_t lines = state.range(0);
    ReleaseNodeList();
    Parse(GenerateFunction(lines, state.range(1)), lines);
    if (kBuilt) {
        Build(lines);
    }
    const CGraphPreparator dumps;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        CNullBuffer buffer;
        std::ostream out(&buffer);
        state.SetIterationTime(SecondsOf([&] { (dumps.*kWrite)(out); }));
        bytes = buffer.Bytes();
    }
    ReleaseNodeList();
    SetCounters(state, lines);
    state.counters["bytes_per_line"] = static_cast<double>(bytes) / static_cast<double>(lines);
}

// The DOT writer releases the list when it goes, so every iteration builds one.
void BM_Dot(benchmark::State& state) {
    const std::int64_t lines = state.range(0);
    const std::string text = GenerateFunction(lines, state.range(1));
    for (auto _ : state) {
        ReleaseNodeList();
        Parse(text, lines);
        Build(lines);
        CFileGenerator generator("c:\\output.dot");
        CNullBuffer buffer;
        std::ostream out(&buffer);
        state.SetIterationTime(SecondsOf([&] { generator.Write(out); }));
    }
    ReleaseNodeList();
    SetCounters(state, lines);
}

// Every stage as a run does it, files aside, on 10,000 braced ifs nested in each other.
void BM_WholeAnalysisBracedIfs10000Deep(benchmark::State& state) {
    constexpr std::int64_t kDepth = 10000;
    std::string text;
    for (std::int64_t level = 0; level < kDepth; ++level) {
        text += "if (a)\n{\n";
    }
    text += kStatement;
    for (std::int64_t level = 0; level < kDepth; ++level) {
        text += "}\n";
    }
    const std::int64_t lines = CountLines(text);
    for (auto _ : state) {
        ReleaseNodeList();
        const auto start = Clock::now();
        CNullBuffer buffer;
        std::ostream out(&buffer);
        Parse(text, lines);
        CGraphPreparator dumps;
        dumps.WriteNodes(out);
        CGraphBuilder builder;
        platform::RunWithStack(StackFor(lines), [&] { builder.Build(); });
        benchmark::DoNotOptimize(builder.GetComplexity());
        dumps.WriteTree(out);
        CFileGenerator generator("c:\\output.dot");
        generator.Write(out);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    ReleaseNodeList();
    SetCounters(state, lines);
}

// Sizes 10^2..10^5 at depths 1..1000, where one block of that depth fits the size.
void Sizes(benchmark::internal::Benchmark* bench) {
    for (std::int64_t lines = 100; lines <= 100000; lines *= 10) {
        for (std::int64_t depth = 1; depth <= 1000; depth *= 10) {
            if (CountLines(NestedBlock(depth)) + 4 <= lines) {
                bench->Args({lines, depth});
            }
        }
    }
}

void PlainSizes(benchmark::internal::Benchmark* bench) {
    for (std::int64_t lines = 100; lines <= 100000; lines *= 10) {
        bench->Args({lines, 0});
    }
}

}  // namespace

BENCHMARK(BM_Parse)->Apply(PlainSizes)->Apply(Sizes)->ArgNames({"lines", "depth"})->UseManualTime();
BENCHMARK(BM_BuildAndComplexity)->Apply(Sizes)->ArgNames({"lines", "depth"})->UseManualTime();
BENCHMARK(BM_Dump<&CGraphPreparator::WriteNodes, false>)
    ->Name("BM_NodeDump")
    ->Apply(Sizes)
    ->ArgNames({"lines", "depth"})
    ->UseManualTime();
BENCHMARK(BM_Dump<&CGraphPreparator::WriteTree, true>)
    ->Name("BM_TreeDump")
    ->Apply(Sizes)
    ->ArgNames({"lines", "depth"})
    ->UseManualTime();
// Every iteration parses and builds anew (the writer releases the list it wrote), which
// is not timed; a short minimum time keeps the untimed part from taking minutes.
BENCHMARK(BM_Dot)->Apply(Sizes)->ArgNames({"lines", "depth"})->UseManualTime()->MinTime(0.02);
BENCHMARK(BM_WholeAnalysisBracedIfs10000Deep)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
