// Loader benchmark: einlesen of a 1000-record drucker.dat, the whole table each time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "converter/table.h"
#include "google_bench.h"
#include "list_pages.h"
#include "report.h"
#include "support/drucker_fixture.h"

namespace {

// Times einlesen on a drucker.dat made in a scratch directory and prints one row with its CPU
// time; main changes into that directory before the benchmark runs.
constexpr Word kEntries = 1000;

void Load(benchmark::State& state) {
  for (auto _ : state) {
    converter::einlesen();
    benchmark::DoNotOptimize(converter::Anzahl);
  }
  // A run marked as failed is left out of the collected times, so main finds no "Load", prints 0
  // and returns 1.
  if (converter::Anzahl != kEntries) state.SkipWithError("the table is not full");
}
BENCHMARK(Load)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.path() / "drucker.dat", bench::Collection(kEntries));
  if (::chdir(dir.path().c_str()) != 0) return 1;
  const auto times = bench::RunBenchmarks(&argc, argv);
  const auto load = times.find("Load");
  const double us = load == times.end() ? 0 : load->second.cpu;
  // Leaves the scratch directory before `dir` goes out of scope.
  if (::chdir("/") != 0) return 1;
  bench::Print({"loader: einlesen of 1000 records, us of CPU", us, std::nullopt, std::nullopt, "",
                std::nullopt});
  return us > 0 ? 0 : 1;
}
