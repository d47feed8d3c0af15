// The console report of Google Benchmark, keeping each benchmark's time so
// that a benchmark's main can print its ratios at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

namespace th::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      byName[r.benchmark_name()] = r.GetAdjustedRealTime();
      byFunction[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
  }
  // The time of "PREFIX/ARG/..." (0 when it did not run).
  double at(const std::string& prefix, int arg) const {
    for (const auto& [name, t] : byName)
      if (name.rfind(fmt::format("{}/{}/", prefix, arg), 0) == 0) return t;
    return 0;
  }
  std::map<std::string, double> byName;      // full names ("BM_X/500/iterations:5")
  std::map<std::string, double> byFunction;  // function names ("BM_X"), the last run of each
};

}  // namespace th::bench
