// The one line every benchmark prints per measurement: the project's time, the baseline's,
// their ratio, the ratio it must meet, and pass or miss.
#pragma once

#include <cstdio>

namespace bench {

// True when OURS / BASELINE is within TARGET.
inline bool reportRatio(const char* what, double ours, const char* baselineName, double baseline,
                        double target) {
  const double ratio = baseline > 0 ? ours / baseline : 0;
  const bool pass = ours >= 0 && baseline > 0 && ratio <= target;
  std::printf("%-30s %9.4f s | %-22s %9.4f s | ratio %5.2f (target <= %.1f) %s\n", what, ours,
              baselineName, baseline, ratio, target, pass ? "pass" : "MISS");
  return pass;
}

}  // namespace bench
