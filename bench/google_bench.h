// Runs the registered Google Benchmarks and hands back each one's time per iteration.
#pragma once

#include <map>
#include <string>

namespace bench {

struct BenchTime {
  double real = 0;  // wall time per iteration, in the benchmark's time unit
  double cpu = 0;   // CPU time per iteration, in the benchmark's time unit
};

// Google Benchmark's own report goes to standard error, so standard output keeps only the
// table rows. Benchmarks that failed are left out.
std::map<std::string, BenchTime> RunBenchmarks(int* argc, char** argv);

}  // namespace bench
