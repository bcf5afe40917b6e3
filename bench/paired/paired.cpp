/*
 * Reduces the per-round times of a benchmark to min, median and max and prints them as report rows
 * on stdout. Ratios and differences are formed within each round first and summarised afterwards,
 * so they can differ from the ratio or difference of two printed medians.
 */
#include "paired.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

// Sorts its own copy, so the caller's vectors keep the round order that pairs floor[i] with
// subject[i].
Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count averages the middle two: 1, 2, 4, 10 gives 3.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            // Text that is not a number reads as 0 and so becomes 3 rounds.
            options.rounds = std::max(3, std::atoi(argv[i] + 9));
        } else {
            options.rest.emplace_back(argv[i]);
        }
    }
    return options;
}

Spread Paired::Ratio() const {
    std::vector<double> ratios;
    // A floor of zero yields ratio 0 instead of a division by zero.
    for (std::size_t i = 0; i < floor.size(); ++i) ratios.push_back(floor[i] > 0 ? subject[i] / floor[i] : 0.0);
    return SpreadOf(ratios);
}

Spread Paired::Difference() const {
    std::vector<double> differences;
    for (std::size_t i = 0; i < floor.size(); ++i) differences.push_back(subject[i] - floor[i]);
    return SpreadOf(differences);
}

void Heading(const std::string& title) { std::printf("\n== %s\n", title.c_str()); }

void Row(const std::string& label, Spread spread, double scale, const std::string& unit) {
    std::printf("   %-46s min %10.3f  median %10.3f  max %10.3f  %s\n", label.c_str(), spread.min * scale,
                spread.median * scale, spread.max * scale, unit.c_str());
}

void PairedRows(const std::string& floorLabel, const std::string& subjectLabel, const Paired& times, double scale,
                const std::string& unit) {
    Row("floor:   " + floorLabel, times.Floor(), scale, unit);
    Row("subject: " + subjectLabel, times.Subject(), scale, unit);
    // Seconds cancel out in the ratio, hence scale 1.0.
    Row("ratio subject / floor (per round)", times.Ratio(), 1.0, "x");
}

// Only prints the verdict; a non-empty detail appears even when the goal is met.
void Goal(const std::string& text, bool met, const std::string& detail) {
    std::printf("   goal: %s: %s%s%s%s\n", text.c_str(), met ? "met" : "NOT met", detail.empty() ? "" : " (",
                detail.c_str(), detail.empty() ? "" : ")");
}

}  // namespace bench
