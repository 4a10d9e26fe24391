#pragma once
// Paired runs: a ratio is taken over pairs of runs, each pair the measured work and its reference back
// to back, the two taking turns at going first so that neither always finds the memory and caches the
// other has just left; the figure is the median of the pairs' ratios. A lucky (or unlucky) run of one side
// then moves one pair's ratio only, and a busy spell of the machine tends to slow both runs of the pair it
// falls on alike.
#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <vector>

namespace vorkal::bench {

// The milliseconds one call of `work` takes.
template <typename Work>
double TimeMs(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct PairedRatio {
  double ratio = 0;       // median of the pairs' ratios, measured / reference
  double lowest = 0;      // the smallest and largest of the pairs' ratios, for the spread
  double highest = 0;
  double measuredMs = 0;  // median of the measured side's runs
  double referenceMs = 0; // median of the reference side's runs
  int pairs = 0;
};

// Runs `pairs` pairs after one pair that warms both sides and is not counted, the measured side first (so
// that the reference may work on what the measured side produced). Each side is called once a pair and
// returns the milliseconds of the part it times, so that it makes its fresh databases or files before
// starting its clock and removes them after stopping it (TimeMs for a side with nothing to set up).
inline PairedRatio MeasurePaired(int pairs, const std::function<double()>& measured,
                                 const std::function<double()>& reference) {
  measured();
  reference();
  std::vector<double> ratios, measuredMs, referenceMs;
  for (int i = 0; i < pairs; ++i) {
    double m = 0, r = 0;
    if (i % 2 == 0) {
      m = measured();
      r = reference();
    } else {
      r = reference();
      m = measured();
    }
    measuredMs.push_back(m);
    referenceMs.push_back(r);
    // A reference that took no time at all is a broken measurement: its pair counts as missed.
    ratios.push_back(r > 0 ? m / r : std::numeric_limits<double>::infinity());
  }
  PairedRatio out;
  out.pairs = pairs;
  out.ratio = Median(ratios);
  if (!ratios.empty()) {
    out.lowest = *std::min_element(ratios.begin(), ratios.end());
    out.highest = *std::max_element(ratios.begin(), ratios.end());
  }
  out.measuredMs = Median(measuredMs);
  out.referenceMs = Median(referenceMs);
  return out;
}

}  // namespace vorkal::bench
