/*
 * Turns a metric into its name and back through one table indexed by the metric, so kNames must
 * keep the order of the enum.
 */
#include "report/Metric.h"

namespace report {
namespace {

constexpr std::array<std::string_view, kMetricCount> kNames{"ccm", "ccn", "nloc", "params",
                                                            "depth"};

}  // namespace

std::string_view MetricName(Metric metric) {
    return kNames[Index(metric)];
}

// The match is exact, case included; an unknown name gives nullopt.
std::optional<Metric> MetricNamed(std::string_view name) {
    for (const Metric metric : kMetrics) {
        if (kNames[Index(metric)] == name) {
            return metric;
        }
    }
    return std::nullopt;
}

}  // namespace report
