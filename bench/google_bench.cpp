// A console reporter on standard error that also records every run's adjusted times.
#include "google_bench.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <vector>

namespace bench {
namespace {

// Runs the registered benchmarks and gathers their times through a reporter that fills a map owned
// by RunBenchmarks, so the reporter must not outlive that call.
class Collector : public benchmark::ConsoleReporter {
 public:
  explicit Collector(std::map<std::string, BenchTime>& times) : times_(times) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregates such as mean or median are skipped. The key leaves out the benchmark's
      // arguments, so a later run of the same function replaces the earlier times.
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::map<std::string, BenchTime>& times_;
};

}  // namespace

std::map<std::string, BenchTime> RunBenchmarks(int* argc, char** argv) {
  std::map<std::string, BenchTime> times;
  benchmark::Initialize(argc, argv);
  Collector collector(times);
  collector.SetOutputStream(&std::cerr);
  collector.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  return times;
}

}  // namespace bench
