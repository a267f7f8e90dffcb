// Loader benchmark: einlesen of a 1000-record drucker.dat, the whole table each time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iostream>

#include "converter/table.h"
#include "list_pages.h"
#include "report.h"
#include "support/drucker_fixture.h"

namespace {

constexpr Word kEntries = 1000;

void Load(benchmark::State& state) {
  for (auto _ : state) {
    converter::einlesen();
    benchmark::DoNotOptimize(converter::Anzahl);
  }
  if (converter::Anzahl != kEntries) state.SkipWithError("the table is not full");
}
BENCHMARK(Load)->Unit(benchmark::kMicrosecond);

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        us_ = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double us_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.path() / "drucker.dat", bench::Collection(kEntries));
  if (::chdir(dir.path().c_str()) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  Collector collector;
  collector.SetOutputStream(&std::cerr);
  collector.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  if (::chdir("/") != 0) return 1;
  bench::Print({"loader: einlesen of 1000 records, us of CPU", collector.us_, std::nullopt,
                std::nullopt, "", std::nullopt});
  return collector.us_ > 0 ? 0 : 1;
}
