// The report's scanner and figures on any bytes: no crash or hang, and every function it
// finds lies inside the text, overlaps no other, and has ccm and ccn of at least 1.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "fuzz/Invariants.h"
#include "host/WalkStack.h"
#include "platform/Stack.h"
#include "report/FileReport.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const report::StackRunner runWithStack = [](std::string_view lines,
                                                const std::function<void()>& walk) {
        platform::RunWithStack(WalkStackFor(lines), walk);
    };
    const report::FileReport file = report::ReportText("fuzz.c", text, {}, runWithStack);
    if (!file.problem.empty()) {
        Require(file.functions.empty());
        return 0;
    }
    const auto lines = static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n') + 1);
    std::uint32_t previousEnd = 0;
    for (const report::ReportedFunction& reported : file.functions) {
        const report::FoundFunction& function = reported.function;
        Require(function.start >= 1 && function.start <= function.line &&
                function.line <= function.end && function.end <= lines);
        // Two functions may share a line (`void a() {} void b() {}`), never more.
        Require(function.start >= previousEnd);
        previousEnd = function.end;
        Require(function.figures[report::Index(report::Metric::kCcm)] >= 1);
        Require(function.figures[report::Index(report::Metric::kCcn)] >= 1);
        Require(function.column >= 1);
    }
    return 0;
}
