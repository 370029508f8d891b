// The figures the report gives for every function, with the names that the command line,
// the thresholds and every format use for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace report {

enum class Metric : std::uint8_t { kCcm, kCcn, kNloc, kParams, kDepth };
constexpr std::size_t kMetricCount = 5;
constexpr std::array<Metric, kMetricCount> kMetrics{Metric::kCcm, Metric::kCcn, Metric::kNloc,
                                                    Metric::kParams, Metric::kDepth};

// One value per metric, indexed by the metric.
using Figures = std::array<std::int64_t, kMetricCount>;
// A set of metrics, one bit each.
using MetricSet = std::uint8_t;
constexpr MetricSet kAllMetrics = (1U << kMetricCount) - 1;

constexpr std::size_t Index(Metric metric) {
    return static_cast<std::size_t>(metric);
}
constexpr MetricSet Bit(Metric metric) {
    return static_cast<MetricSet>(1U << Index(metric));
}

std::string_view MetricName(Metric metric);
std::optional<Metric> MetricNamed(std::string_view name);

}  // namespace report
