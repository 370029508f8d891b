// The limits a function may reach before the report marks it: "ccm=10,ccn=15,nloc=200".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "report/Metric.h"

namespace report {

struct Thresholds {
    std::array<std::optional<std::int64_t>, kMetricCount> limits{};

    bool Any() const;
    // The metrics of `figures` above their limit, leaving out those in `ignored`.
    MetricSet Past(const Figures& figures, MetricSet ignored) const;
};

// Adds the limits of `list` to `thresholds`; a usage error ("unknown metric 'cc' in
// --threshold"), or empty.
std::string ParseThresholds(std::string_view list, Thresholds& thresholds);

}  // namespace report
