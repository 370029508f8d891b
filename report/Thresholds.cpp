/*
 * Reads the metric limits from a list such as "ccm=10,depth=4" and tells which figures of a
 * function exceed them. Limits and figures share the index of their metric, and a metric without a
 * limit is never marked. The result is a bit set, one bit per metric.
 */
#include "report/Thresholds.h"

#include <charconv>

namespace report {

bool Thresholds::Any() const {
    for (const auto& limit : limits) {
        if (limit) {
            return true;
        }
    }
    return false;
}

MetricSet Thresholds::Past(const Figures& figures, MetricSet ignored) const {
    MetricSet past = 0;
    for (const Metric metric : kMetrics) {
        const auto& limit = limits[Index(metric)];
        // A figure equal to its limit is still within it: with ccm=10, 10 passes and 11 is marked.
        if (limit && figures[Index(metric)] > *limit && (ignored & Bit(metric)) == 0) {
            past = static_cast<MetricSet>(past | Bit(metric));
        }
    }
    return past;
}

// Items are stored as they are read, so those before a bad one stay set when an error is returned.
// A metric named twice keeps its last value.
std::string ParseThresholds(std::string_view list, Thresholds& thresholds) {
    while (true) {
        const std::size_t comma = list.find(',');
        // Without a comma this takes the whole rest. An empty list or a trailing comma leaves an
        // empty item, which is reported as malformed.
        const std::string_view item = list.substr(0, comma);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            return "malformed --threshold item '" + std::string(item) +
                   "': expected METRIC=N, e.g. ccm=10";
        }
        const std::string_view name = item.substr(0, equals);
        const std::optional<Metric> metric = MetricNamed(name);
        if (!metric) {
            return "unknown metric '" + std::string(name) +
                   "' in --threshold: expected ccm, ccn, nloc, params or depth";
        }
        const std::string_view number = item.substr(equals + 1);
        std::int64_t value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars stops at the first character it cannot use, so "10x" is caught by the end
        // check, a value too large for 64 bits by the error, and "-1" by the sign check.
        if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
            value < 0) {
            return "malformed --threshold value '" + std::string(number) + "' for " +
                   std::string(name) + ": expected a whole number";
        }
        thresholds.limits[Index(*metric)] = value;
        if (comma == std::string_view::npos) {
            return "";
        }
        list.remove_prefix(comma + 1);
    }
}

}  // namespace report
