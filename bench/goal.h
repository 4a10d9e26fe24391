#pragma once
// Every benchmark states each figure it holds a goal for on a line of its own, which `make bench`
// gathers into the table it ends with: "GOAL<TAB>figure<TAB>measured ratio<TAB>goal (at most)".
// The ratio is taken on paired runs (paired.h).
#include <cstdio>

namespace vorkal::bench {

inline void ReportGoal(const char* figure, double ratio, double goal) {
  std::printf("GOAL\t%s\t%.2f\t%.2f\n", figure, ratio, goal);
  std::fflush(stdout);
}

}  // namespace vorkal::bench
